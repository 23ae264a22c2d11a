#pragma once

#include "config/HeaderKeys.h"
#include "config/IniFile.h"
#include "export/FormatFlags.h"

#include <QString>

namespace tallyport {

// The settings of one run, read from the configuration file once, at the run's start: a run
// sees one state of the file however long it takes.
struct ExportOptions {
    QString PrefixFileName;
    bool WstawDateWnazwiePliku = false;
    QString NrMag;  // trimmed
    HeaderKeys header;
    FormatFlags flags;
    bool EksportowacNIPjakoKodKontrah = false;
    bool EksportowacDokRozch = true;
    bool EksportowacKontrah = true;
    bool EksportowacStatusFiskalizacji = true;
    IniFile categories;  // the file as read, for the category look-ups

    // Creates or migrates the header keys first; a refused write throws IniFileError.
    static ExportOptions read(const IniFile& ini);
};

}  // namespace tallyport
