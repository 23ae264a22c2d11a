#pragma once

#include <QString>

#include <sql.h>

namespace tallyport::odbc {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "ODBC's wide characters are UTF-16");

// A text as the wide functions of ODBC take it; the driver reads it, never writes it.
inline SQLWCHAR* wideText(const QString& text) {
    return const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(text.utf16()));
}

inline SQLINTEGER wideLength(const QString& text) {
    return static_cast<SQLINTEGER>(text.size());
}

inline QString fromWide(const SQLWCHAR* text, qsizetype units) {
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), units);
}

}  // namespace tallyport::odbc
