#pragma once

namespace tallyport {

// What a revision of the EDI++ format adds, chosen by `Zadania`/`RewizorFormat` (0 to 4; any
// other value is the oldest revision).
struct FormatFlags {
    bool RewizorWersjaZaliczki = false;      // prepayment amounts in VAT rows
    bool RewizorWersjaFakturaMarza = false;  // margin-invoice amounts in VAT rows
    bool RewizorWersjaJPK = false;           // split-payment and JPK marker sections
    bool RewizorWersjaFP = false;            // one more field in JPK marker entries
    bool ExportModernFormat = false;         // payment fields of the transfer variant

    static FormatFlags fromRewizorFormat(int rewizorFormat) {
        if (rewizorFormat < 0 || rewizorFormat > 4) {
            return {};
        }
        return {rewizorFormat >= 1, rewizorFormat >= 2, rewizorFormat >= 3, rewizorFormat >= 4,
                rewizorFormat >= 4};
    }

    bool operator==(const FormatFlags&) const = default;
};

}  // namespace tallyport
