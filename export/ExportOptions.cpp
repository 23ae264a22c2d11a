/*
 * Reads one run's settings from a single snapshot of the configuration file, with a default for
 * each missing key.
 */
#include "export/ExportOptions.h"

#include "config/SettingsKeys.h"
#include "support/Text.h"

namespace tallyport {

using namespace settings;

ExportOptions ExportOptions::read(const IniFile& ini) {
    const IniFile file = ini.snapshot();
    // A missing RewizorFormat reads as 0, which turns every FormatFlags member off. `categories`
    // keeps the same snapshot, so the category look-ups see the state the flags were read from.
    return ExportOptions{
        .PrefixFileName = file.readString(kNaglowek, kPrefixFileName, {}),
        .WstawDateWnazwiePliku = file.readBool(kNaglowek, kWstawDateWnazwiePliku, false),
        .NrMag = trimmedText(file.readString(kNaglowek, kNrMag, {})),
        .header = prepareHeaderKeys(file),
        .flags = FormatFlags::fromRewizorFormat(file.readInteger(kZadania, kRewizorFormat, 0)),
        .EksportowacNIPjakoKodKontrah =
            file.readBool(kZadania, kEksportowacNIPjakoKodKontrah, false),
        .EksportowacDokRozch = file.readBool(kZadania, kEksportowacDokRozch, true),
        .EksportowacKontrah = file.readBool(kZadania, kEksportowacKontrah, true),
        .EksportowacStatusFiskalizacji =
            file.readBool(kZadania, kEksportowacStatusFiskalizacji, true),
        .categories = file,
    };
}

}  // namespace tallyport
