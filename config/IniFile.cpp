/*
 * Implements reads and writes of the configuration file on top of IniTextFile and IniDocument.
 * Each read loads and parses the file afresh, except in a snapshot, where the Held document
 * answers instead. Each write loads the file, applies every entry to the document and saves once.
 * A value is unquoted and cut to 2047 characters before any integer parsing, so readInteger and
 * readBool see the same text that readString would return. Errors from the text-file layer come
 * out as IniFileError.
 */
#include "config/IniFile.h"

#include "support/IniTextFile.h"

#include <optional>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

// Reads and writes build the file object the same way, so both use the same default rules and the
// same encoding detection.
IniTextFile configurationFile(const QString& path) {
    return IniTextFile(path, IniRules{}, IniCodePage::Detect);
}

IniDocument loadDocument(const QString& path) {
    try {
        return configurationFile(path).load();
    } catch (const Error& error) {
        throw IniFileError(error.message());
    }
}

// Drops one matching pair of outer quotes, so "1.05" in quotes gives 1.05. A lone quote character
// stays, and so does a mismatched pair such as 'a".
QString unquoted(const QString& value) {
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front()) {
        return value.sliced(1, value.size() - 2);
    }
    return value;
}

// Whole-text integer as the settings store it: optional sign, decimal digits, or "0x" hex.
std::optional<int> parseInteger(const QString& text) {
    bool ok = false;
    int value = 0;
    // Example: "0x1F" gives 31 and "-12" gives -12. "0x" alone is only two characters, so it goes
    // to decimal parsing, which fails.
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        const QStringView digits = QStringView(text).sliced(2);
        // A sign after the prefix is not a hexadecimal number.
        if (!digits.startsWith(u'-') && !digits.startsWith(u'+')) {
            value = static_cast<int>(digits.toUInt(&ok, 16));
        }
    } else {
        value = text.toInt(&ok, 10);
    }
    // A failed parse gives nothing, so readInteger falls back to its default for empty or
    // non-numeric text.
    return ok ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

struct IniFile::Held {
    IniDocument document;
};

IniFile IniFile::snapshot() const {
    IniFile copy(m_path);
    // The document is read once here; later reads through the copy never touch the disk.
    copy.m_held = std::make_shared<Held>(Held{loadDocument(m_path)});
    return copy;
}

std::optional<QString> IniFile::lookUp(QStringView section, QStringView key) const {
    return m_held ? m_held->document.value(section, key) : loadDocument(m_path).value(section, key);
}

QString IniFile::readString(QStringView section, QStringView key,
                            const QString& defaultValue) const {
    const auto value = lookUp(section, key);
    if (!value) {
        return defaultValue;
    }
    return unquoted(*value).left(kMaxValueLength);
}

int IniFile::readInteger(QStringView section, QStringView key, int defaultValue) const {
    const auto value = lookUp(section, key);
    if (!value) {
        return defaultValue;
    }
    return parseInteger(unquoted(*value).left(kMaxValueLength)).value_or(defaultValue);
}

bool IniFile::readBool(QStringView section, QStringView key, bool defaultValue) const {
    // The default is passed as 1 or 0, so a missing or non-numeric key keeps it; "2" or "0x10"
    // both read as true.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::keyExists(QStringView section, QStringView key) const {
    return lookUp(section, key).has_value();
}

void IniFile::writeString(QStringView section, QStringView key, QStringView value) const {
    writeStrings({{section, key, value.toString()}});
}

// The file is loaded again instead of using the snapshot, so keys written by others since then are
// kept. The snapshot is replaced only after save succeeds, so a refused write leaves memory
// unchanged as well.
void IniFile::writeStrings(const QList<Entry>& entries) const {
    try {
        IniTextFile file = configurationFile(m_path);
        IniDocument document = file.load();
        for (const Entry& entry : entries) {
            document.setValue(entry.section, entry.key, entry.value);
        }
        file.save(document);
        if (m_held) {
            m_held->document = std::move(document);
        }
    } catch (const Error&) {
        // Any load or save error gives this same message naming the path; the underlying message
        // is not passed on.
        throw IniFileError(u"Unable to write to %1"_s.arg(m_path));
    }
}

void IniFile::writeInteger(QStringView section, QStringView key, int value) const {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(QStringView section, QStringView key, bool value) const {
    writeString(section, key, value ? u"1" : u"0");
}

}  // namespace tallyport
