/*
 * Reads an upgrade script through the size-capped regular-file reader and the program's text
 * decoder, refusing any text that did not decode cleanly, and appends timestamped entries to an
 * upgrade log.
 */
#include "upgrade/UpgradeFiles.h"

#include "support/Error.h"
#include "support/LogFile.h"
#include "support/ReadRegularFile.h"
#include "support/TextFileDecoding.h"

#include <QDateTime>
#include <QDir>

namespace tallyport {

using namespace Qt::StringLiterals;

QString readUpgradeScript(const QString& path) {
    // Far beyond any step's script; a larger file is not one.
    constexpr qint64 kMaxScriptSize = 64 * 1024 * 1024;
    // No bytes back means no script: the caller gets an empty string and no error.
    const std::optional<QByteArray> bytes = readRegularFile(path, kMaxScriptSize);
    if (!bytes) {
        return {};
    }
    const DecodedTextFile script = decodeTextFile(*bytes);
    const auto refuse = [&path](qsizetype line, const QString& why) {
        throw Error(u"Plik \"%1\", wiersz %2: %3"_s.arg(QDir::toNativeSeparators(path),
                                                        QString::number(line), why));
    };
    if (script.firstUndecodedLine > 0) {
        refuse(script.firstUndecodedLine,
               u"bajt, który nie jest znakiem ani w UTF-8, ani w Windows-1250"_s);
    }
    if (const qsizetype lost = script.text.indexOf(QChar::ReplacementCharacter); lost >= 0) {
        refuse(
            QStringView(script.text).first(lost).count(u'\n') + 1,
            u"znak zastępczy U+FFFD: tekst stracił znaki przy wcześniejszej zmianie kodowania"_s);
    }
    return script.text;
}

void appendUpgradeLog(const QString& path, const QString& statement, const QString& message) {
    // A single append call writes the whole entry: timestamp, statement and message, each followed
    // by kLogLineEnd.
    appendToLogFile(path, QDateTime::currentDateTime().toString(u"yyyy-MM-dd,HH:mm:ss"_s) +
                              kLogLineEnd + statement + kLogLineEnd + message + kLogLineEnd);
}

}  // namespace tallyport
