#pragma once

#include "support/DateTime.h"

#include <QChar>
#include <QString>

#include <variant>

namespace tallyport {

// The type letters of registry values and the column each one is kept in.
namespace regtype {
inline constexpr QChar kDate = u'D';     // DATAD
inline constexpr QChar kFloat = u'F';    // DATAF
inline constexpr QChar kInteger = u'I';  // DATAI
inline constexpr QChar kBool = u'L';     // DATAL, 0 or 1
inline constexpr QChar kString = u'S';   // DATAS
inline constexpr QChar kKey = u'N';      // the DATATYPE of keys
}  // namespace regtype

// A value as its letter holds it: "I" and "L" an integer, "F" a float, "D" a date-time, "S" a
// text. Nothing (monostate) for a letter without a data column.
using RegistryValue = std::variant<std::monostate, qint64, double, DateTime, QString>;

}  // namespace tallyport
