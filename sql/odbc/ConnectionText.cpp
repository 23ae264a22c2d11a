#include "sql/odbc/ConnectionText.h"

namespace tallyport::odbc {

namespace {

using namespace Qt::StringLiterals;

// A value that could end its attribute or lose its blanks goes in braces; others stay plain,
// since some drivers (PostgreSQL's for the user name) keep the braces of a plain value.
QString attributeValue(const QString& value) {
    const bool plain = !value.contains(u';') && !value.contains(u'{') && !value.contains(u'}') &&
                       value.trimmed() == value;
    if (plain) {
        return value;
    }
    QString escaped = value;
    escaped.replace(u'}', u"}}"_s);
    return u'{' + escaped + u'}';
}

}  // namespace

QString connectionText(const QString& connectionString, const QString& userName,
                       const QString& password) {
    QString text = connectionString.trimmed();
    while (text.endsWith(u';')) {
        text.chop(1);
    }
    // A first attribute without a key is the name of a data source.
    if (!text.section(u';', 0, 0).contains(u'=')) {
        text.prepend(u"DSN="_s);
    }
    if (!userName.isEmpty()) {
        text += u";UID="_s + attributeValue(userName);
    }
    if (!password.isEmpty()) {
        text += u";PWD="_s + attributeValue(password);
    }
    return text;
}

}  // namespace tallyport::odbc
