/*
 * Decides where the diagnostic logs go and whether they are written, from the machine settings or
 * from built-in values. It also turns a log file name into a path in that directory.
 */
#include "support/LogDirectory.h"

#include "support/MachineSettings.h"

#include <QDir>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tallyport {

namespace {

constexpr QStringView kLogKey = u"\\Software\\Orvel\\Log";
constexpr QStringView kDirectoryValue = u"Log";
constexpr QStringView kSwitchValue = u"ZapisLogow";

bool isSeparator(QChar c) {
    return c == u'\\' || c == u'/';
}

QString withTrailingSeparator(const QString& folder) {
    // An empty folder stays empty, which means the current directory; "C:\logs" gets the platform
    // separator appended.
    if (folder.isEmpty() || isSeparator(folder.back())) {
        return folder;
    }
    return folder + QDir::separator();
}

}  // namespace

#ifdef Q_OS_WIN
constexpr bool kBuiltInLogDirectoryIsShared = true;
#else
constexpr bool kBuiltInLogDirectoryIsShared = false;
#endif

QString builtInLogDirectory() {
#ifdef Q_OS_WIN
    return u"c:\\vantora\\log\\"_s;
#else
    QString stateHome = qEnvironmentVariable("XDG_STATE_HOME");
    if (stateHome.isEmpty()) {
        stateHome = QDir::homePath() + u"/.local/state"_s;
    }
    return stateHome + u"/tallyport/log/"_s;
#endif
}

LogSettings resolveLogSettings(MachineSettings& settings) {
    LogSettings resolved{builtInLogDirectory(), true};
    if (settings.keyExists(kLogKey)) {
        if (const auto directory = settings.readString(kLogKey, kDirectoryValue)) {
            resolved.directory = withTrailingSeparator(*directory);
        }
        // A switch value that is missing or not an integer counts as on.
        resolved.enabled = settings.readBool(kLogKey, kSwitchValue).value_or(true);
    } else if (kBuiltInLogDirectoryIsShared) {
        // Without the right to write machine-wide settings the built-in values simply stay.
        settings.writeString(kLogKey, kDirectoryValue, resolved.directory);
        settings.writeBool(kLogKey, kSwitchValue, true);
    }
    if (!resolved.directory.isEmpty()) {
        QDir().mkpath(resolved.directory);
    }
    return resolved;
}

QString logFilePath(const QString& directory, QStringView fileName) {
    QStringView name = fileName;
    // Every trailing character up to the space, control characters included, is dropped.
    while (!name.isEmpty() && name.back().unicode() <= u' ') {
        name.chop(1);
    }
    if (name.size() > 1 && name[1] == u':') {
        // The floor of 1 cuts after the drive colon when there is no separator, so "c:x.log" and
        // "c:\a\x.log" both give "x.log".
        const qsizetype lastSeparator =
            std::max({name.lastIndexOf(u'\\'), name.lastIndexOf(u'/'), qsizetype(1)});
        name = name.sliced(lastSeparator + 1);
    }
    return directory + name.toString();
}

}  // namespace tallyport
