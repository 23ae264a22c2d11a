#include "Text.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace tallyport {

namespace {

constexpr const char* kCodePage = "windows-1250";

bool isTrimmed(QChar c) {
    return c.unicode() <= 32;
}

}  // namespace

QString trimmedText(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmed(text[begin])) {
        ++begin;
    }
    while (end > begin && isTrimmed(text[end - 1])) {
        --end;
    }
    return text.sliced(begin, end - begin).toString();
}

QByteArray toWindows1250(QStringView text) {
    QStringEncoder encoder(kCodePage);
    QByteArray whole = encoder.encode(text);
    if (!encoder.hasError()) {
        return whole;
    }
    // Rare path: encode code point by code point so that only the unmappable ones are replaced
    // (the converter's own substitute would be the control character 0x1A).
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        QStringEncoder single(kCodePage);
        const QByteArray encoded = single.encode(text.sliced(i, length));
        bytes.append(single.hasError() ? QByteArray("?") : encoded);
        i += length;
    }
    return bytes;
}

QString fromWindows1250(QByteArrayView bytes) {
    QStringDecoder decoder(kCodePage);
    return decoder.decode(bytes);
}

}  // namespace tallyport
