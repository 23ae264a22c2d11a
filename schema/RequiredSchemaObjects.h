#pragma once

#include <QStringList>

namespace tallyport {

// The tables and procedures of the central schema that the product family cannot run without,
// in the order the structure check reports them.
const QStringList& requiredTables();
const QStringList& requiredProcedures();

}  // namespace tallyport
