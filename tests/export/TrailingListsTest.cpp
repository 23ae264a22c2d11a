/*
 * Checks single entries of the export's trailing lists. Each entry begins with the quoted document
 * kind and number, then the list's own fields, and dates show with the time part zeroed.
 */
#include "export/TrailingLists.h"

#include "tests/common/QtPrinters.h"
#include "tests/common/Values.h"

#include <gtest/gtest.h>

namespace tallyport {
namespace {

using namespace Qt::StringLiterals;

using test::at;

// A base document that later tests change one field at a time; its sale time of 15:30 must not
// reach any entry.
SalesDocument invoice() {
    SalesDocument d;
    d.TypDok = 1;
    d.NrDok = u"FV/1/2024"_s;
    d.DataSprz = at(2024, 3, 31, 15, 30);
    d.SplitPayment = 1;
    d.Powiazana = 1;
    return d;
}

TEST(TrailingListsTest, EntriesNameTheDocumentByKindAndNumber) {
    EXPECT_EQ(completionDateEntry(invoice()), "\"FS FV/1/2024\",20240331000000");
    EXPECT_EQ(splitPaymentEntry(invoice()), "\"FS FV/1/2024\",1");

    SalesDocument fvzCorrection = invoice();
    // With TypDok 67 the kind before the number is left empty, and an empty DataSprz leaves the
    // date field empty.
    fvzCorrection.TypDok = 67;
    fvzCorrection.DataSprz = DateTime();
    EXPECT_EQ(completionDateEntry(fvzCorrection), "\" FV/1/2024\",");
}

TEST(TrailingListsTest, JpkMarkersCarryRelatedPartyAndGtuGroups) {
    GtuMarkers gtu{};
    gtu[1] = 1;  // GTU2
    gtu[6] = 1;  // GTU7
    // Powiazana shows as the third value, and GTU index i as value 15 + i, so indexes 1 and 6 give
    // the 16th and 21st values. Passing true appends one more 0.
    EXPECT_EQ(jpkMarkersEntry(invoice(), gtu, false),
              "\"FS FV/1/2024\",0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,1,0,0,0,0,0,0");
    EXPECT_EQ(jpkMarkersEntry(invoice(), gtu, true),
              "\"FS FV/1/2024\",0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,1,0,0,0,0,0,0,0");
}

TEST(TrailingListsTest, KsefModeByAssignmentDayAndStatus) {
    const struct {
        DateTime assigned;
        int status;
        const char* entry;
    } cases[] = {
        {at(2024, 3, 5, 23, 59), 5, "\"FS FV/1/2024\",KSEF-1,0,20240305000000,ONLINE ACCEPT"},
        {at(2024, 3, 6, 0, 1), 1, "\"FS FV/1/2024\",KSEF-1,2,20240306000000,OFFLINE24"},
        {at(2024, 3, 6), 5, "\"FS FV/1/2024\",KSEF-1,2,20240306000000,OFFLINE24"},
        {DateTime(), 3, "\"FS FV/1/2024\",KSEF-1,3,,ONLINE"},
        {at(2024, 3, 4), 1, "\"FS FV/1/2024\",KSEF-1,3,20240304000000,ONLINE"},
    };
    // Every case is issued on 2024-03-05. Assigned the same day gives mode 0; the next day gives 2
    // whatever the status; before that day or with no date gives 3. The assignment day prints with
    // its time zeroed.
    for (const auto& c : cases) {
        SalesDocument d = invoice();
        d.DATAWYSTAWIENIA = at(2024, 3, 5, 8, 0);
        d.DATANADANIAKSEF = c.assigned;
        d.KSEF = c.status;
        d.NRKSEF = u"KSEF-1"_s;
        EXPECT_EQ(ksefEntry(d), QByteArray(c.entry));
    }
}

}  // namespace
}  // namespace tallyport
