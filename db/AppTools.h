#pragma once

#include "support/Money.h"

#include <QString>

namespace tallyport {

class TOraSession;

// Small questions about the central schema, on the given session or, without one, on the main
// database module's session (raises when there is no main module).
class TAppDBTools {
public:
    // The schema version from TABLESVER: the major number with the minor number's digits
    // after the point (2 and 128 give 2.128; 5 and 50 both give .5); 0 without a row.
    static Money GetDBVersion(TOraSession& session);
    static Money GetDBVersion();

    static bool CzyIstniejeKolumna(const QString& Tabela, const QString& Kolumna,
                                   TOraSession& session);
    static bool CzyIstniejeKolumna(const QString& Tabela, const QString& Kolumna);
};

}  // namespace tallyport
