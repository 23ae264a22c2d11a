#include "export/EdiFields.h"

namespace tallyport {

using namespace Qt::StringLiterals;

QString PoleTekst(QStringView text, qsizetype maxLength) {
    QString cleaned = text.left(maxLength).toString();
    cleaned.replace(u',', u' ');
    cleaned.replace(u'"', u'\'');
    return u'"' + cleaned + u'"';
}

QString PoleData(DateTime value) {
    if (value.isZero()) {
        return {};
    }
    return value.date().toString(u"yyyyMMdd") + u"000000"_s;
}

QString PoleKwota(Money amount) {
    return amount.toFixed2();
}

QString TylkoZnaki(QStringView text, bool alphanumeric) {
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if ((code >= u'0' && code <= u'9') || (alphanumeric && code >= u'A' && code <= u'Z')) {
            kept.append(c);
        }
    }
    return kept;
}

QString namedSectionHead(QStringView name) {
    return u"[NAGLOWEK]\r\n\""_s + name.toString() + u"\"\r\n\r\n[ZAWARTOSC]\r\n"_s;
}

}  // namespace tallyport
