#pragma once

#include "sql/EngineConnection.h"

namespace tallyport {

// Connects to a PostgreSQL server through libpq, giving up after ten seconds without an answer.
std::unique_ptr<EngineConnection> connectPostgres(const ConnectionTarget& target,
                                                  const QString& userName, const QString& password);

}  // namespace tallyport
