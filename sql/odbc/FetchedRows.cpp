#include "sql/odbc/FetchedRows.h"

#include <algorithm>

namespace tallyport::odbc {

void FetchedRows::clear() {
    m_cells.clear();
    m_bytes.clear();
}

void FetchedRows::append(std::span<const BoundColumn> columns, std::size_t rows) {
    m_columnCount = columns.size();
    m_cells.reserve(m_cells.size() + rows * columns.size());
    for (std::size_t row = 0; row < rows; ++row) {
        for (const BoundColumn& column : columns) {
            const SQLLEN indicator = column.indicators[row];
            // Characters are as long as the driver wrote, or the whole buffer when the value did
            // not fit (the reader refuses it by its length); other types fill their buffer.
            const bool characters = column.cType == SQL_C_CHAR || column.cType == SQL_C_WCHAR;
            const std::size_t length = indicator == SQL_NULL_DATA ? 0
                                       : !characters || indicator == SQL_NO_TOTAL || indicator < 0
                                           ? static_cast<std::size_t>(column.valueBytes)
                                           : std::min(static_cast<std::size_t>(indicator),
                                                      static_cast<std::size_t>(column.valueBytes));
            m_cells.push_back(Cell{indicator, static_cast<std::uint32_t>(m_bytes.size())});
            const std::byte* value =
                column.values.data() + row * static_cast<std::size_t>(column.valueBytes);
            m_bytes.insert(m_bytes.end(), value, value + length);
            // Every value starts on an even byte, where UTF-16 text may be read in place.
            if (length % 2 != 0) {
                m_bytes.push_back(std::byte{0});
            }
        }
    }
}

}  // namespace tallyport::odbc
