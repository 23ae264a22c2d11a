/*
 * Constants naming the configuration file's sections and keys, grouped by section: the header
 * keys, the task switches with the format item, the document category section and the
 * cash-register section. Reading and writing code both use these views, and IniDocument matches
 * them without regard to case.
 */
#pragma once

#include <QStringView>

// Sections and keys of the configuration file, spelled once for the engine and the dialog.
namespace tallyport::settings {

inline constexpr QStringView kNaglowek = u"Naglowek";
inline constexpr QStringView kInfo = u"info";
inline constexpr QStringView kInfoVersion = u"infoVersion";
inline constexpr QStringView kPrefixFileName = u"PrefixFileName";
inline constexpr QStringView kWstawDateWnazwiePliku = u"WstawDateWnazwiePliku";
inline constexpr QStringView kNrMag = u"NrMag";
inline constexpr QStringView kPrefixNumeruDok = u"PrefixNumeruDok";
inline constexpr QStringView kSuffixNumeruDok = u"SuffixNumeruDok";
inline constexpr QStringView kSuffixParagonu = u"SuffixParagonu";

// Holds the format item number as well as the export switches listed after it.
inline constexpr QStringView kZadania = u"Zadania";
inline constexpr QStringView kRewizorFormat = u"RewizorFormat";
inline constexpr QStringView kEksportowacDokRozch = u"EksportowacDokRozch";
inline constexpr QStringView kEksportowacKontrah = u"EksportowacKontrah";
inline constexpr QStringView kEksportowacNIPjakoKodKontrah = u"EksportowacNIPjakoKodKontrah";
inline constexpr QStringView kEksportowacStatusFiskalizacji = u"EksportowacStatusFiskalizacji";

// The inner space is part of the name; only blanks around a name are dropped on lookup.
inline constexpr QStringView kKategorieDokumentow = u"Kategorie Dokumentow";

inline constexpr QStringView kKasaInfo = u"KasaInfo";

}  // namespace tallyport::settings
