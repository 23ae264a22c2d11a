#pragma once

#include <QByteArrayView>
#include <QString>

namespace tallyport {

inline constexpr QByteArrayView kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// How a text file the program reads is written.
enum class TextFileEncoding { Windows1250, Utf8, Utf8WithBom };

struct DecodedTextFile {
    QString text;
    TextFileEncoding encoding = TextFileEncoding::Windows1250;
    // The line (from 1) of the first bytes that the encoding gives no character for: invalid
    // UTF-8 after a byte-order mark, or a byte that Windows-1250 leaves unassigned. The text holds
    // a stand-in there. 0 when every byte decoded.
    qsizetype firstUndecodedLine = 0;
};

// The text of a file that a person may have written with the existing Windows tools or with a
// modern editor: UTF-8 when the bytes start with a UTF-8 byte-order mark (which is dropped) or
// are valid UTF-8 holding non-ASCII characters; otherwise Windows-1250.
DecodedTextFile decodeTextFile(QByteArrayView bytes);

}  // namespace tallyport
