/*
 * Moves values between QVariant and SQLite. Binding picks the storage class from the variant:
 * null, money and bound date-times are checked before the Qt meta type. Reading maps each storage
 * class back to one QVariant type. Text goes both ways as UTF-16, so it is never converted through
 * UTF-8.
 */
#include "sql/sqlite/SqliteValues.h"

#include "sql/TOraValue.h"

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

namespace tallyport {

namespace {

int bindText(sqlite3_stmt* statement, int position, const QString& text) {
    // The length is in bytes, two per UTF-16 unit. SQLITE_TRANSIENT copies the text, since the
    // QString may not outlive the bind.
    return sqlite3_bind_text16(statement, position, text.utf16(),
                               static_cast<int>(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
}

}  // namespace

int bindSqliteValue(sqlite3_stmt* statement, int position, const QVariant& value) {
    // Checked first, so a null variant of any type binds as NULL rather than as zero or empty
    // text.
    if (value.isNull()) {
        return sqlite3_bind_null(statement, position);
    }
    // Money and BoundDateTime are custom types. They are tested before the meta type switch, whose
    // default would bind them as text.
    if (oravalue::isMoney(value)) {
        return sqlite3_bind_double(statement, position, value.value<Money>().toDouble());
    }
    if (oravalue::isBoundDateTime(value)) {
        return bindText(statement, position,
                        oravalue::dateTimeText(value.value<BoundDateTime>().value));
    }
    switch (value.metaType().id()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
            // Bool binds as 0 or 1, and the narrower integers are widened to 64 bits.
            return sqlite3_bind_int64(statement, position, value.toLongLong());
        case QMetaType::Double:
        case QMetaType::Float:
            return sqlite3_bind_double(statement, position, value.toDouble());
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            return sqlite3_bind_blob(statement, position, bytes.constData(),
                                     static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        }
        default:
            // Every other type binds as its toString text, which is empty for a type that has no
            // text form.
            return bindText(statement, position, value.toString());
    }
}

QVariant sqliteColumnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
            return QVariant(static_cast<qint64>(sqlite3_column_int64(statement, column)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(statement, column));
        case SQLITE_BLOB:
            return QVariant(
                QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                           sqlite3_column_bytes(statement, column)));
        // SQLITE_TEXT lands here.
        default:
            return QVariant(sqliteColumnText(statement, column));
    }
}

QString sqliteColumnText(sqlite3_stmt* statement, int column) {
    const void* text = sqlite3_column_text16(statement, column);
    const int bytes = sqlite3_column_bytes16(statement, column);
    // bytes16 is a byte count, so it is halved to get QChar units. It is asked after text16, so it
    // counts the UTF-16 form.
    return QString(static_cast<const QChar*>(text), bytes / static_cast<int>(sizeof(QChar)));
}

}  // namespace tallyport
