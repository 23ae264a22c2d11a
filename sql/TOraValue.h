#pragma once

#include "sql/EOraError.h"
#include "support/DateTime.h"
#include "support/Money.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace tallyport {

// The typed view shared by parameters and fields. A null value reads as "", 0, money 0 and
// the zero date-time, as the access pack gives it. Money is never read through a printed
// binary float: decimal text is parsed exactly, a float is rounded to four decimals.
// Date-times travel as text "yyyy-MM-dd HH:mm:ss.zzz" so that no time zone moves them.
class TOraValue {
public:
    virtual ~TOraValue() = default;

    virtual QVariant Value() const = 0;

    bool IsNull() const { return Value().isNull(); }
    QString AsString() const;
    qint64 AsInteger() const;
    double AsFloat() const;
    Money AsMoney() const;
    DateTime AsDateTime() const;
    QByteArray AsBytes() const;

    void SetAsString(const QString& value) { Assign(QVariant(value)); }
    void SetAsInteger(qint64 value) { Assign(QVariant(value)); }
    void SetAsFloat(double value) { Assign(QVariant(value)); }
    void SetAsMoney(Money value) { Assign(QVariant::fromValue(value)); }
    void SetAsDateTime(DateTime value);
    void SetAsBytes(const QByteArray& value) { Assign(QVariant(value)); }
    void Clear() { Assign(QVariant()); }

protected:
    virtual void Assign(const QVariant& value) = 0;
};

namespace oravalue {

// "yyyy-MM-dd HH:mm:ss.zzz", the form every date-time is bound and stored in.
QString dateTimeText(DateTime value);
// The value as the engine's driver should bind it (money exact on PostgreSQL).
QVariant forBinding(const QVariant& value, OraEngine engine);

}  // namespace oravalue

}  // namespace tallyport
