/*
 * Splits, joins and normalises registry paths, and cleans key and value names before they are
 * stored.
 */
#include "registry/RegistryPath.h"

#include "support/Text.h"

#include <algorithm>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

bool isSeparator(QChar c) {
    return c == u'\\' || c == u'/';
}

}  // namespace

QStringList DecodePath(QStringView path, bool upperText) {
    QString text = trimmedText(fromWindows1250(toWindows1250(trimmedText(path))));
    if (text.size() <= 1) {
        return {};
    }
    // One or two leading separators are blanked and trimmed away, so "\\GLOBAL" and "GLOBAL"
    // decode alike.
    if (isSeparator(text[0])) {
        text[0] = u' ';
        if (isSeparator(text[1])) {
            text[1] = u' ';
        }
        text = trimmedText(text);
    }
    // The trailing backslash lets the loop below end every name at a separator; "GLOBAL/Rewizor"
    // becomes "GLOBAL\Rewizor\".
    if (text.isEmpty() || !isSeparator(text.back())) {
        text += u'\\';
    }
    text.replace(u'/', u'\\');

    QStringList names;
    QStringView rest(text);
    // Each pass takes the text up to the next backslash; an empty name, as after "A\\B", stops the
    // loop.
    while (!rest.isEmpty() && rest.front() != u'\\') {
        const qsizetype end = rest.indexOf(u'\\');
        const QString name = trimmedText(rest.left(end));
        names.append(upperText ? name.toUpper() : name);
        rest = rest.mid(end + 1);
    }
    return names;
}

QString CodePath(const QStringList& names) {
    QString path;
    for (const QString& name : names) {
        path += u'\\' + name;
    }
    return path;
}

QString NormalizePath(QStringView path, QStringView valueName) {
    QString text = trimmedText(path);
    text.replace(u'\\', u'/');
    // Only one trailing separator is removed; "/GLOBAL/" becomes "/GLOBAL".
    if (text.endsWith(u'/')) {
        text.chop(1);
    }
    text = trimmedText(text);
    if (!valueName.isEmpty()) {
        text += u'/' + trimmedText(valueName);
    }
    if (!text.startsWith(u'/')) {
        text.prepend(u'/');
    }
    return text;
}

bool SeparatePathIdent(QStringView pathIdent, QString& path, QString& ident) {
    qsizetype last = pathIdent.size() - 1;
    while (last >= 0 && !isSeparator(pathIdent[last])) {
        --last;
    }
    // Without a separator, last is -1, so path is empty, ident is the whole text and the result is
    // false; "A\B" gives "A" and "B".
    path = pathIdent.left(std::max<qsizetype>(last, 0)).toString();
    ident = pathIdent.mid(last + 1).toString();
    return !path.isEmpty() && !ident.isEmpty();
}

QString CheckCorrectChars(QStringView name) {
    QString text = name.toString();
    for (QChar& c : text) {
        if (c == u'\'' || isSeparator(c)) {
            c = u'x';
        }
    }
    return trimmedText(text);
}

}  // namespace tallyport
