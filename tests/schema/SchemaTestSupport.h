#pragma once

#include <QString>

namespace tallyport {
class TOraSession;
}

namespace tallyport::test {

// Makes every later update of the table's row with this ID fail, as a row that cannot be
// written would.
void refuseUpdatesOfRow(TOraSession& session, const QString& table, int id);

}  // namespace tallyport::test
