#pragma once

#include "config/IniFile.h"

#include <QString>

namespace tallyport {

// The two keys of the "[INFO]" record: the format version and the ready-made fields after it.
struct HeaderKeys {
    QString info;
    QString infoVersion;
};

// Default of `Naglowek`/`info`, written into the file when the key is missing.
inline constexpr QStringView kDefaultInfo =
    u"0,1250,\"WinVantora\",\"ADMIN\",\"Administrator\",\"Administrator\",,,,,\"MAG\",,,,1,";
// Default of `Naglowek`/`infoVersion`, quoted in the file so that it reads back as 1.05.
inline constexpr QStringView kDefaultInfoVersion = u"\"1.05\"";

// Creates the header keys when missing, drops an old leading version field from `info` (and
// writes the value back), then reads both. Throws IniFileError when a write is refused.
HeaderKeys prepareHeaderKeys(const IniFile& ini);

}  // namespace tallyport
