#pragma once

#include "support/Error.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

namespace tallyport {

// A configuration file that cannot be read (not a regular file, too large) or written.
class IniFileError : public Error {
public:
    using Error::Error;
};

// The configuration file, read and written with the rules of the Windows profile functions.
// Every call opens the file afresh: nothing is cached, so a value saved by one reader is seen by
// the next read of any other. A file that is not a regular file or is too large for a settings
// file raises IniFileError naming it, on reads too; a missing file reads as defaults.
//
// Encoding: a file that starts with a UTF-8 byte-order mark, or whose bytes are valid UTF-8 and
// include non-ASCII characters, is read as UTF-8 (a file hand-edited in a modern editor); any
// other file as Windows-1250, the code page of the existing Windows tools. A write keeps the
// file's encoding; a new file is written in Windows-1250, and a value that Windows-1250 cannot
// hold switches the file to UTF-8 with a byte-order mark rather than lose characters.
class IniFile {
public:
    struct Entry {
        QStringView section;
        QStringView key;
        QString value;
    };

    static constexpr qsizetype kMaxValueLength = 2047;

    explicit IniFile(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }

    // A reader of the file as it is now, opened once: its reads come from memory. Its writes go
    // to the file as usual (reading it afresh) and leave the memory holding the file written.
    // For a run that must see one state of the settings.
    IniFile snapshot() const;

    // A missing file, section or key gives the default; a key present with an empty value gives
    // the empty string. Blanks around the value and one enclosing pair of double or single
    // quotes are dropped; at most 2047 characters are returned.
    QString readString(QStringView section, QStringView key, const QString& defaultValue) const;
    // Decimal, or hexadecimal after "0x" when longer than two characters; an empty or
    // non-numeric value gives the default.
    int readInteger(QStringView section, QStringView key, int defaultValue) const;
    // An integer that is not 0 is true.
    bool readBool(QStringView section, QStringView key, bool defaultValue) const;
    // True when the key is present, even with an empty value.
    bool keyExists(QStringView section, QStringView key) const;

    // Create the file, section and key as needed; throw IniFileError "Unable to write to <path>"
    // when the file cannot be written.
    void writeString(QStringView section, QStringView key, QStringView value) const;
    void writeInteger(QStringView section, QStringView key, int value) const;
    void writeBool(QStringView section, QStringView key, bool value) const;
    // Sets every entry, in order, and saves the file once: a refused write leaves it as it was.
    void writeStrings(const QList<Entry>& entries) const;

private:
    struct Held;

    std::optional<QString> lookUp(QStringView section, QStringView key) const;

    QString m_path;
    std::shared_ptr<Held> m_held;  // the snapshot's content
};

}  // namespace tallyport
