#pragma once

#include "sql/odbc/ColumnValues.h"

#include <sql.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tallyport::odbc {

// A result column bound for blocks of rows: one buffer of `valueBytes` a row in the driver's C
// type, and the rows' lengths or null marks.
struct BoundColumn {
    ColumnForm form;
    SQLSMALLINT cType;
    SQLLEN valueBytes;
    std::vector<std::byte> values;
    std::vector<SQLLEN> indicators;
};

// Rows copied out of the block buffers, each value as long as it is, not as its buffer: a run
// read ahead keeps all its rows here until the program reads them, while the buffers take the
// next run's.
class FetchedRows {
public:
    void clear();
    // Adds the first `rows` rows of the columns' buffers.
    void append(std::span<const BoundColumn> columns, std::size_t rows);

    std::size_t rowCount() const { return m_columnCount == 0 ? 0 : m_cells.size() / m_columnCount; }
    // The driver's length or null mark of a value, as it was in the buffer.
    SQLLEN indicator(std::size_t row, std::size_t column) const {
        return cell(row, column).indicator;
    }
    const std::byte* value(std::size_t row, std::size_t column) const {
        return m_bytes.data() + cell(row, column).offset;
    }

private:
    struct Cell {
        SQLLEN indicator;
        std::uint32_t offset;
    };

    const Cell& cell(std::size_t row, std::size_t column) const {
        return m_cells[row * m_columnCount + column];
    }

    std::size_t m_columnCount = 0;
    std::vector<Cell> m_cells;  // row by row
    std::vector<std::byte> m_bytes;
};

}  // namespace tallyport::odbc
