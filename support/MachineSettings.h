#pragma once

#include "support/IniTextFile.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace tallyport {

// The machine-wide settings that the product family keeps in the Windows registry under
// HKEY_LOCAL_MACHINE, held here in one INI-form file: a key's registry path is a section name
// ("[\Software\Orvel\Log]"), each value a "name=text" line. Key paths and value names match
// without regard to case, as in the registry. Every call reads or rewrites the file, so a
// change made by another program is seen at once. The file is read with the encoding rule of the
// configuration file and keeps its encoding when rewritten. Like the registry calls, nothing
// here raises: a file that is not a regular file or is too large is reported as a warning naming
// it, reads as empty and is never rewritten.
class MachineSettings {
public:
    // The store at TALLYPORT_MACHINE_SETTINGS when set, else at the platform's fixed path.
    MachineSettings();
    explicit MachineSettings(QString filePath);

    static QString defaultFilePath();
    const QString& filePath() const { return m_filePath; }

    bool keyExists(QStringView key) const;
    bool valueExists(QStringView key, QStringView name) const;
    // The names of the keys directly below `key`, in file order.
    QStringList subKeys(QStringView key) const;

    // Empty when the value is missing or (for numbers and switches) not a whole number.
    std::optional<QString> readString(QStringView key, QStringView name) const;
    std::optional<int> readInteger(QStringView key, QStringView name) const;
    std::optional<bool> readBool(QStringView key, QStringView name) const;

    // False when the file cannot be written, or when a name or value cannot be kept on one line.
    bool createKey(QStringView key);
    bool writeString(QStringView key, QStringView name, QStringView value);
    bool writeInteger(QStringView key, QStringView name, int value);
    bool writeBool(QStringView key, QStringView name, bool value);

private:
    IniTextFile file() const;

    QString m_filePath;
};

}  // namespace tallyport
