#include "config/IniFile.h"

#include "config/IniDocument.h"
#include "support/Text.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <optional>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

enum class Encoding { Windows1250, Utf8, Utf8WithBom };

struct LoadedFile {
    IniDocument document;
    Encoding encoding = Encoding::Windows1250;
};

bool hasNonAscii(const QByteArray& bytes) {
    for (const char byte : bytes) {
        if (static_cast<unsigned char>(byte) >= 0x80) {
            return true;
        }
    }
    return false;
}

LoadedFile decode(const QByteArray& bytes) {
    if (bytes.startsWith(kUtf8Bom)) {
        const QString text = QString::fromUtf8(QByteArrayView(bytes).sliced(3));
        return {IniDocument::parse(text), Encoding::Utf8WithBom};
    }
    if (hasNonAscii(bytes)) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(bytes);
        if (!utf8.hasError()) {
            return {IniDocument::parse(text), Encoding::Utf8};
        }
    }
    return {IniDocument::parse(fromWindows1250(bytes)), Encoding::Windows1250};
}

QByteArray encode(const QString& text, Encoding encoding) {
    if (encoding == Encoding::Windows1250) {
        const QByteArray bytes = toWindows1250(text);
        if (fromWindows1250(bytes) == text) {
            return bytes;
        }
        encoding = Encoding::Utf8WithBom;
    }
    const QByteArray utf8 = text.toUtf8();
    return encoding == Encoding::Utf8WithBom ? QByteArray(kUtf8Bom) + utf8 : utf8;
}

// Nothing when the file is missing or cannot be read: both read as defaults.
std::optional<LoadedFile> load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return decode(file.readAll());
}

std::optional<QString> rawValue(const QString& path, QStringView section, QStringView key) {
    const auto file = load(path);
    return file ? file->document.value(section, key) : std::nullopt;
}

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
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        const QStringView digits = QStringView(text).sliced(2);
        // A sign after the prefix is not a hexadecimal number.
        if (!digits.startsWith(u'-') && !digits.startsWith(u'+')) {
            value = static_cast<int>(digits.toUInt(&ok, 16));
        }
    } else {
        value = text.toInt(&ok, 10);
    }
    return ok ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

QString IniFile::readString(QStringView section, QStringView key,
                            const QString& defaultValue) const {
    const auto value = rawValue(m_path, section, key);
    if (!value) {
        return defaultValue;
    }
    return unquoted(*value).left(kMaxValueLength);
}

int IniFile::readInteger(QStringView section, QStringView key, int defaultValue) const {
    const auto value = rawValue(m_path, section, key);
    if (!value) {
        return defaultValue;
    }
    return parseInteger(unquoted(*value).left(kMaxValueLength)).value_or(defaultValue);
}

bool IniFile::readBool(QStringView section, QStringView key, bool defaultValue) const {
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::keyExists(QStringView section, QStringView key) const {
    return rawValue(m_path, section, key).has_value();
}

void IniFile::writeString(QStringView section, QStringView key, QStringView value) const {
    writeStrings({{section, key, value.toString()}});
}

void IniFile::writeStrings(const QList<Entry>& entries) const {
    const auto fail = [this] { throw IniFileError(u"Unable to write to %1"_s.arg(m_path)); };

    LoadedFile file;
    if (QFile::exists(m_path)) {
        // Rewriting a file we could not read would lose its content.
        auto loaded = load(m_path);
        if (!loaded) {
            fail();
        }
        file = std::move(*loaded);
    }
    for (const Entry& entry : entries) {
        file.document.setValue(entry.section, entry.key, entry.value);
    }

    // A whole new file replaces the old one only once it is complete; where no temporary file
    // can be made beside it (a read-only folder holding a writable file), write in place.
    QSaveFile out(m_path);
    out.setDirectWriteFallback(true);
    if (!out.open(QIODevice::WriteOnly)) {
        fail();
    }
    const QByteArray bytes = encode(file.document.toText(), file.encoding);
    if (out.write(bytes) != bytes.size() || !out.commit()) {
        fail();
    }
}

void IniFile::writeInteger(QStringView section, QStringView key, int value) const {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(QStringView section, QStringView key, bool value) const {
    writeString(section, key, value ? u"1" : u"0");
}

}  // namespace tallyport
