#pragma once

#include "support/IniDocument.h"
#include "support/TextFileDecoding.h"

#include <QString>

namespace tallyport {

// How the bytes of an INI file become text.
enum class IniCodePage {
    // Always Windows-1250 (the language files of the translators' tools).
    Windows1250,
    // As decodeTextFile tells: UTF-8 for a file hand-edited in a modern editor, otherwise
    // Windows-1250, the code page of the existing Windows tools.
    Detect,
};

// An INI file of the program on disk: read whole, checked, and saved whole with the encoding it
// had. Each load reads the file afresh; nothing is cached.
class IniTextFile {
public:
    // Larger than any settings file a person writes; a bigger one is not a settings file.
    static constexpr qint64 kMaxSize = 4 * 1024 * 1024;

    IniTextFile(QString path, IniRules rules, IniCodePage codePage);

    const QString& path() const { return m_path; }

    // The document, empty when the file is missing. Throws Error naming the file when it is not
    // a regular file (a folder, a pipe, a device), is larger than kMaxSize, or cannot be read
    // (see readRegularFile).
    IniDocument load();

    // Replaces the file whole (see AtomicFile), in the encoding of the last load; a new file is
    // written in Windows-1250. Under IniCodePage::Detect a text that Windows-1250 cannot hold
    // switches the file to UTF-8 with a byte-order mark rather than lose characters; otherwise
    // such a character becomes "?". Throws Error with the system's reason.
    void save(const IniDocument& document);

private:
    QString m_path;
    IniRules m_rules;
    IniCodePage m_codePage;
    TextFileEncoding m_encoding = TextFileEncoding::Windows1250;
};

}  // namespace tallyport
