#pragma once

#include "sql/TOraQuery.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>

namespace tallyport {

// A read-only query whose result columns are looked up by name once, on the first open, and
// then read by position: the per-document queries run once per document, and a name search
// over every column for every value would cost more than the read. `Column` is an enumeration
// whose values index `names`.
template <typename Column, std::size_t N>
class ColumnQuery {
public:
    ColumnQuery(TOraSession& session, QStringView sql, const std::array<QStringView, N>& names)
        : m_query(&session), m_names(names) {
        m_query.SetSQL(sql.toString());
        m_query.SetReadOnly(true);
    }

    TOraQuery& query() { return m_query; }

    void open() {
        m_query.Open();
        if (!m_resolved) {
            for (std::size_t i = 0; i < N; ++i) {
                m_positions[i] = m_query.FieldByName(m_names[i].toString()).Index();
            }
            m_resolved = true;
        }
    }

    void close() { m_query.Close(); }
    bool empty() const { return m_query.IsEmpty(); }
    bool eof() const { return m_query.Eof(); }
    void next() { m_query.Next(); }

    TOraField& operator[](Column column) {
        return m_query.Field(m_positions[static_cast<std::size_t>(column)]);
    }

private:
    TOraQuery m_query;
    std::array<QStringView, N> m_names;
    std::array<int, N> m_positions{};
    bool m_resolved = false;
};

}  // namespace tallyport
