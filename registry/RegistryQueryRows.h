#pragma once

#include "sql/access/TOraQuery.h"

namespace tallyport {

// Opens the query, hands each row to `row` in order and closes the query again, also when reading
// or `row` raises: no cursor of the registry stays open between calls.
template <typename Row>
void forEachRow(TOraQuery& query, Row row) {
    query.Open();
    try {
        for (query.First(); !query.Eof(); query.Next()) {
            row(query);
        }
    } catch (...) {
        query.Close();
        throw;
    }
    query.Close();
}

}  // namespace tallyport
