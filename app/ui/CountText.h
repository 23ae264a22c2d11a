#pragma once

#include <QString>

namespace tallyport {

// A count as the operator reads it, with Polish thousands separators: "28 176".
QString countText(qint64 count);

}  // namespace tallyport
