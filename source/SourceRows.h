#pragma once

#include "source/ColumnQuery.h"
#include "source/ExportSource.h"
#include "source/VatSideRow.h"

#include <array>

// The result columns of the per-document reads and how a row becomes its struct.
namespace tallyport::sourcerows {

enum class PaymentFormColumn { Nazwa, TerminPL, Typ };
inline constexpr std::array<QStringView, 3> kPaymentFormColumns{u"Nazwa", u"TerminPL", u"Typ"};

enum class CorrectedColumn {
    DoID,
    DoDataWyst,
    DoNrDok,
    DoRazemWartoscBrutto,
    DoRazemWartoscNetto,
    DoRazemVAT,
    DoRazemDoZaplaty
};
inline constexpr std::array<QStringView, 7> kCorrectedColumns{
    u"DoID",       u"DoDataWyst",      u"DoNrDok", u"DoRazemWartoscBrutto", u"DoRazemWartoscNetto",
    u"DoRazemVAT", u"DoRazemDoZaplaty"};

enum class VatColumn {
    Strona,
    VATSymbol,
    VATProcent,
    Brutto,
    Netto,
    BruttoPrzedplaty,
    NettoPrzedplaty
};
inline constexpr std::array<QStringView, 7> kVatColumns{
    u"Strona", u"VATSymbol",        u"VATProcent",     u"Brutto",
    u"Netto",  u"BruttoPrzedplaty", u"NettoPrzedplaty"};

enum class LineColumn { PozDokRozchID, PozTowID };
inline constexpr std::array<QStringView, 2> kLineColumns{u"PozDokRozchID", u"PozTowID"};

// GTU1 to GTU13, read by their number less one.
inline constexpr std::array<QStringView, std::tuple_size_v<GtuMarkers>> kGtuColumns{
    u"GTU1", u"GTU2", u"GTU3",  u"GTU4",  u"GTU5",  u"GTU6", u"GTU7",
    u"GTU8", u"GTU9", u"GTU10", u"GTU11", u"GTU12", u"GTU13"};

using PaymentFormQuery = ColumnQuery<PaymentFormColumn, kPaymentFormColumns.size()>;
using CorrectedQuery = ColumnQuery<CorrectedColumn, kCorrectedColumns.size()>;
using VatQuery = ColumnQuery<VatColumn, kVatColumns.size()>;
using LineQuery = ColumnQuery<LineColumn, kLineColumns.size()>;
using GtuQuery = ColumnQuery<std::size_t, kGtuColumns.size()>;

inline int asInt(const TOraField& field) {
    return static_cast<int>(field.AsInteger());
}

inline PaymentForm readPaymentForm(PaymentFormQuery& row) {
    using C = PaymentFormColumn;
    return PaymentForm{row[C::Nazwa].AsString(), asInt(row[C::TerminPL]), asInt(row[C::Typ])};
}

// Nothing for a row without the earlier state (DoID null).
inline std::optional<CorrectedDocument> readCorrectedDocument(CorrectedQuery& row) {
    using C = CorrectedColumn;
    if (row[C::DoID].IsNull()) {
        return std::nullopt;
    }
    return CorrectedDocument{
        row[C::DoDataWyst].AsDateTime(),        row[C::DoNrDok].AsString(),
        row[C::DoRazemWartoscBrutto].AsMoney(), row[C::DoRazemWartoscNetto].AsMoney(),
        row[C::DoRazemVAT].AsMoney(),           row[C::DoRazemDoZaplaty].AsMoney()};
}

inline VatSideRow readVatSideRow(VatQuery& row) {
    using C = VatColumn;
    return VatSideRow{
        asInt(row[C::Strona]) != 0, row[C::VATSymbol].IsNull(), row[C::VATProcent].IsNull(),
        row[C::VATProcent].AsMoney(),
        VatRow{asInt(row[C::VATSymbol]), asInt(row[C::VATProcent]), row[C::Brutto].AsMoney(),
               row[C::Netto].AsMoney(), row[C::BruttoPrzedplaty].AsMoney(),
               row[C::NettoPrzedplaty].AsMoney()}};
}

inline GtuMarkers readGtuMarkers(GtuQuery& row) {
    GtuMarkers markers{};
    for (std::size_t i = 0; i < markers.size(); ++i) {
        markers[i] = asInt(row[i]);
    }
    return markers;
}

}  // namespace tallyport::sourcerows
