#pragma once

#include "support/DateTime.h"
#include "support/Money.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace tallyport {

// Which whole second a date-time with a fraction of a second is bound as on a database that
// keeps whole seconds (Oracle's DATE): the end of a range truncated, its start taken up to the
// next second, so that a range selects the rows it selects where milliseconds are kept.
enum class WholeSecond { Down, Up };

// A date-time parameter as set, bound in the form of the session's database.
struct BoundDateTime {
    DateTime value;
    WholeSecond rounding = WholeSecond::Down;
};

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
    void SetAsDateTime(DateTime value, WholeSecond rounding = WholeSecond::Down);
    void SetAsBytes(const QByteArray& value) { Assign(QVariant(value)); }
    void Clear() { Assign(QVariant()); }

protected:
    virtual void Assign(const QVariant& value) = 0;
};

namespace oravalue {

// "yyyy-MM-dd HH:mm:ss.zzz", the form every date-time is bound and stored in.
QString dateTimeText(DateTime value);
// "yyyy-MM-dd HH:mm:ss", moved to a whole second as the value's rounding says.
QString wholeSecondText(const BoundDateTime& value);
// Exact decimal text of an amount, without trailing zeros: "-12.5", "3".
QString moneyText(Money value);

bool isMoney(const QVariant& value);
bool isBoundDateTime(const QVariant& value);

}  // namespace oravalue

}  // namespace tallyport

Q_DECLARE_METATYPE(tallyport::BoundDateTime)
