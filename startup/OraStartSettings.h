#pragma once

#include <QString>
#include <QStringView>

#include <chrono>

namespace tallyport {

class MachineSettings;

// The local database start's machine-wide settings. When the value "werorastart" exists, the
// string values of the family's Oracle start are stored scrambled (Szyfr); it is written on
// first use, so a key an administrator writes by hand without it stays plain. Besides them:
//   "PgCtl"   the PostgreSQL server's control program (default "pg_ctl", found on the path)
//   "PgData"  the server's data folder, given to it as -D (default empty: its own PGDATA)
// Both are plain text, since an administrator sets them by hand and they hide nothing.
inline constexpr QStringView kOraStartKey = u"\\Software\\Orvel\\orastart";

// What the start on this platform uses of them.
struct OraStartSettings {
    bool startowac = true;  // "Startowac" other than "0"
    std::chrono::seconds processTimeOut{90};
    QString pgCtl;
    QString pgData;
};

// Reads the settings after writing every missing value with its default. The family's other
// programs read the Oracle values (script lines, program, the classic start's password "Linijka4"),
// so they are written too though nothing here runs the Oracle tools. `tempFolder` holds the default
// script.
OraStartSettings readOraStartSettings(MachineSettings& settings, const QString& tempFolder);

}  // namespace tallyport
