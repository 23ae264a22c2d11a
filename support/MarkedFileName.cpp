/*
 * Builds and recognises the marked names the program gives its own side files. parse splits a name
 * from its end backwards: first the six-character token after the last hyphen, then the kind after
 * the last ".tallyport-", then the final name. toString joins the three parts in that order, so a
 * name it builds parses back to the same parts.
 */
#include "support/MarkedFileName.h"

#include <QRandomGenerator>

#include <algorithm>

namespace tallyport {

namespace {

constexpr QStringView kMark = u".tallyport-";
constexpr qsizetype kTokenLength = 6;
// The token alphabet has 62 characters; parse accepts only these in a token.
constexpr QStringView kTokenCharacters =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool isKindCharacter(QChar c) {
    return c >= u'a' && c <= u'z';
}

}  // namespace

std::optional<MarkedFileName> MarkedFileName::parse(QStringView name) {
    // The name needs at least one character before the hyphen, and the hyphen must stand exactly
    // seven places from the end.
    if (name.size() <= kTokenLength + 1 || name[name.size() - kTokenLength - 1] != u'-') {
        return std::nullopt;
    }
    const QStringView token = name.last(kTokenLength);
    if (!std::all_of(token.begin(), token.end(),
                     [](QChar c) { return kTokenCharacters.contains(c); })) {
        return std::nullopt;
    }
    const QStringView rest = name.chopped(kTokenLength + 1);
    // The last mark is taken, so a final name that itself contains ".tallyport-" keeps that text.
    // A mark at index 0 is refused, so the final name is never empty.
    const qsizetype mark = rest.lastIndexOf(kMark);
    if (mark <= 0) {
        return std::nullopt;
    }
    const QStringView kind = rest.sliced(mark + kMark.size());
    if (kind.isEmpty() || !std::all_of(kind.begin(), kind.end(), isKindCharacter)) {
        return std::nullopt;
    }
    // Example: "1.epp.tallyport-tmp-Ab3xY9" passes the hyphen check, takes the token "Ab3xY9",
    // finds the mark at index 5 of "1.epp.tallyport-tmp", and gives the final name "1.epp" and the
    // kind "tmp".
    return MarkedFileName{rest.first(mark).toString(), kind.toString(), token.toString()};
}

QString MarkedFileName::randomToken() {
    QString token(kTokenLength, Qt::Uninitialized);
    std::generate(token.begin(), token.end(), [] {
        // bounded(62) returns 0 to 61, so every index stays inside the alphabet.
        return kTokenCharacters[QRandomGenerator::global()->bounded(
            static_cast<int>(kTokenCharacters.size()))];
    });
    return token;
}

QString MarkedFileName::toString() const {
    return finalName + kMark.toString() + kind + u'-' + token;
}

}  // namespace tallyport
