#include "support/TextFileDecoding.h"

#include "support/Text.h"

#include <algorithm>

namespace tallyport {

namespace {

bool hasNonAscii(QByteArrayView bytes) {
    return std::any_of(bytes.begin(), bytes.end(),
                       [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; });
}

// The line (from 1) of the first line that is not UTF-8; 0 when every line is. A line end is
// never part of a longer UTF-8 sequence, so each line is UTF-8 or not on its own.
qsizetype firstLineNotUtf8(QByteArrayView bytes) {
    qsizetype line = 1;
    for (qsizetype start = 0; start <= bytes.size(); ++line) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) {
            end = bytes.size();
        }
        if (!bytes.sliced(start, end - start).isValidUtf8()) {
            return line;
        }
        start = end + 1;
    }
    return 0;
}

}  // namespace

DecodedTextFile decodeTextFile(QByteArrayView bytes) {
    DecodedTextFile decoded;
    if (bytes.startsWith(kUtf8ByteOrderMark)) {
        decoded.encoding = TextFileEncoding::Utf8WithBom;
        const QByteArrayView utf8 = bytes.sliced(kUtf8ByteOrderMark.size());
        decoded.text = QString::fromUtf8(utf8);
        if (!utf8.isValidUtf8()) {
            decoded.firstUndecodedLine = firstLineNotUtf8(utf8);
        }
        return decoded;
    }
    if (hasNonAscii(bytes) && bytes.isValidUtf8()) {
        decoded.encoding = TextFileEncoding::Utf8;
        decoded.text = QString::fromUtf8(bytes);
        return decoded;
    }
    decoded.text = fromWindows1250(bytes);
    const auto unassigned = std::find_if(bytes.begin(), bytes.end(), isUnassignedInWindows1250);
    if (unassigned != bytes.end()) {
        decoded.firstUndecodedLine = bytes.first(unassigned - bytes.begin()).count('\n') + 1;
    }
    return decoded;
}

}  // namespace tallyport
