#pragma once

#include "support/Money.h"

#include <QString>

namespace tallyport {

class TOraSession;

// Small questions about the central schema, asked on the given session.
class TAppDBTools {
public:
    // The schema version from TABLESVER: the major number with the minor number's digits
    // after the point (2 and 128 give 2.128; 5 and 50 both give .5); 0 without a row.
    static Money GetDBVersion(TOraSession& session);

    static bool CzyIstniejeKolumna(const QString& Tabela, const QString& Kolumna,
                                   TOraSession& session);
};

}  // namespace tallyport
