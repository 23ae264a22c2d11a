#include "profiles/ProfileFile.h"

#include "profiles/ProfileScrambler.h"
#include "support/AtomicFile.h"
#include "support/Error.h"
#include "support/Text.h"

#include <QRandomGenerator>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace tallyport {

namespace {

constexpr QStringView kPolishLetters = u"ĄĆĘŁŃÓŹŻąćęłńóźż";
// The two closing blank lines are written but not needed, so ten lines are enough to read a file.
constexpr qsizetype kLinesRead = 10;

bool isProfileNameCharacter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') ||
           kPolishLetters.contains(c);
}

QStringList fileLines(QByteArrayView content) {
    QString text = fromWindows1250(content);
    // CR LF must become LF before lone CRs do; otherwise each CR LF would end two lines.
    // "a\r\nb\r\n" splits into "a", "b" and an empty last element, which is removed below.
    text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

}  // namespace

QString filteredProfileName(QStringView name) {
    QString filtered;
    // "Mój profil-2" becomes "Mójprofil2". A name made only of dropped characters becomes empty,
    // and its file is named by the extension alone.
    for (const QChar c : name) {
        if (isProfileNameCharacter(c)) {
            filtered += c;
        }
    }
    return filtered;
}

QByteArray profileFileContent(QStringView name, const TRecVantoraProfile& profile) {
    // The number only varies the scrambled text of the switch.
    const int noise = QRandomGenerator::global()->bounded(100, 10099);
    const QStringList lines = {
        filteredProfileName(name),
        profile.DBUserName,
        profile.DBname,
        Szyfr(profile.StationName),
        Szyfr(profile.DBUserName),
        Szyfr(profile.DBPassword),
        Szyfr(profile.DBname),
        Szyfr(profile.DBSerwer),
        Szyfr(profile.DBPort),
        Szyfr((profile.DBNetON ? u"1"_s : u"0"_s) + QString::number(noise)),
        u" "_s,
        u" "_s,
    };
    QByteArray content;
    for (const QString& line : lines) {
        content += toWindows1250(line) + "\r\n";
    }
    return content;
}

void saveProfileFile(const QString& path, QStringView name, const TRecVantoraProfile& profile) {
    constexpr unsigned kOwnerReadWrite = 0600;
    AtomicFile::save(path, profileFileContent(name, profile), kOwnerReadWrite);
}

ProfileFileValues parseProfileFile(QByteArrayView content) {
    const QStringList lines = fileLines(content);
    if (lines.size() < kLinesRead) {
        throw Error(
            u"Plik profilu ma %1 wierszy, a powinien mieć co najmniej %2."_s.arg(lines.size())
                .arg(kLinesRead));
    }
    ProfileFileValues values{lines[0], {}};
    TRecVantoraProfile& profile = values.profile;
    profile.StationName = DeSzyfr(lines[3]);
    profile.DBUserName = DeSzyfr(lines[4]);
    profile.DBPassword = DeSzyfr(lines[5]);
    profile.DBname = DeSzyfr(lines[6]);
    profile.DBSerwer = DeSzyfr(lines[7]);
    profile.DBPort = DeSzyfr(lines[8]);
    // A switch value that fails its check sum reads as empty, and therefore as off.
    profile.DBNetON = DeSzyfr(lines[9]).startsWith(u'1');
    return values;
}

}  // namespace tallyport
