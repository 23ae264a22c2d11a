/*
 * Derives the configuration file's path from the program file's path, in the same directory.
 */
#include "config/SettingsPath.h"

#include <QDir>
#include <QFileInfo>

namespace tallyport {

using namespace Qt::StringLiterals;

QString settingsPathFor(const QString& programFile) {
    const QFileInfo program(programFile);
    const QString name =
        program.suffix().isEmpty() ? program.fileName() : program.completeBaseName();
    return program.dir().filePath(name + u".ini"_s);
}

}  // namespace tallyport
