#include "sql/postgres/PqValues.h"

#include "sql/IsoDateTime.h"
#include "sql/TOraValue.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <libpq-fe.h>

namespace tallyport {

namespace {

// Type numbers of the server's built-in types (pg_type.oid), fixed for every server.
enum : Oid {
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kDate = 1082,
    kTime = 1083,
    kTimestamp = 1114,
    kNumeric = 1700,
};

QByteArray parameterText(const QVariant& value) {
    if (oravalue::isMoney(value)) {
        return oravalue::moneyText(value.value<Money>()).toLatin1();
    }
    if (oravalue::isBoundDateTime(value)) {
        return oravalue::dateTimeText(value.value<BoundDateTime>().value).toLatin1();
    }
    switch (value.metaType().id()) {
        case QMetaType::Bool:
            return value.toBool() ? "true" : "false";
        case QMetaType::Double:
        case QMetaType::Float:
            return QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        default:
            return value.toString().toUtf8();
    }
}

QByteArray byteaValue(const char* text) {
    std::size_t length = 0;
    unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &length);
    const QByteArray value(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(length));
    PQfreemem(bytes);
    return value;
}

}  // namespace

PqParameters::PqParameters(std::span<const QVariant> values)
    : m_texts(values.size()),
      m_values(values.size()),
      m_lengths(values.size()),
      m_formats(values.size()) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        const QVariant& value = values[i];
        if (value.isNull()) {
            continue;
        }
        const bool bytes = value.metaType().id() == QMetaType::QByteArray;
        m_texts[i] = bytes ? value.toByteArray() : parameterText(value);
        m_values[i] = m_texts[i].constData();
        m_lengths[i] = static_cast<int>(m_texts[i].size());
        m_formats[i] = bytes ? 1 : 0;
    }
}

QVariant pqValue(const PGresult* result, int row, int column) {
    if (PQgetisnull(result, row, column) != 0) {
        return {};
    }
    const char* text = PQgetvalue(result, row, column);
    const int length = PQgetlength(result, row, column);
    switch (PQftype(result, column)) {
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid:
            return QVariant(QByteArray::fromRawData(text, length).toLongLong());
        case kFloat4:
        case kFloat8:
            return QVariant(QByteArray::fromRawData(text, length).toDouble());
        case kNumeric:
            return QVariant(QString::fromLatin1(text, length));
        case kBool:
            return QVariant(text[0] == 't');
        case kDate:
            return QVariant(QDate::fromString(QString::fromLatin1(text, length), Qt::ISODate));
        case kTime:
            return QVariant(
                QTime::fromString(QString::fromLatin1(text, length), Qt::ISODateWithMs));
        case kTimestamp:
            if (const std::optional<DateTime> value = isoDateTime(text, length)) {
                return QVariant(value->toQDateTime());
            }
            return QVariant(QString::fromLatin1(text, length));
        case kBytea:
            return QVariant(byteaValue(text));
        default:
            return QVariant(QString::fromUtf8(text, length));
    }
}

}  // namespace tallyport
