/*
 * Builds the registry's fixed statements once, in the constructor, so later calls only bind
 * parameters and execute them. SetSession must run before any statement is used; it hands the same
 * session to every statement, including the per-column updates. closeQueries closes only the five
 * TOraQuery members. The insert's text is not set here, because it depends on whether an explicit
 * ID is bound; the caller sets it from insertText before each insert.
 */
#include "registry/RegistryStatements.h"

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

constexpr int kQueryTimeoutSeconds = 10;
constexpr int kWriteTimeoutSeconds = 5;

}  // namespace

// With withId true the column list starts "ID, SECURITYLEVEL" and the values ":ID,
// :SECURITYLEVEL". With false both placeholders are empty, so ID is not named at all. DATAB is
// given NULL in both forms.
QString RegistryStatements::insertText(bool withId) {
    return u"INSERT INTO REJESTR (%1SECURITYLEVEL, PARENTKEYID, KEYTYPE, NAME, DATATYPE, DATAI,"
           " DATAF, DATAD, DATAS, DATAL, DATAB, KOMENTARZ)\n"
           "VALUES (%2:SECURITYLEVEL, :PARENTKEYID, :KEYTYPE, :NAME, :DATATYPE, :DATAI, :DATAF,"
           " :DATAD, :DATAS, :DATAL, NULL, :KOMENTARZ)"_s.arg(withId ? u"ID, "_s : QString(),
                                                              withId ? u":ID, "_s : QString());
}

RegistryStatements::RegistryStatements() {
    childIds.SetReadOnly(true);
    childIds.SetSQL(u"SELECT ID FROM REJESTR WHERE PARENTKEYID = :ID"_s);
    valueNames.SetReadOnly(true);
    valueNames.SetSQL(
        u"SELECT NAME FROM REJESTR WHERE PARENTKEYID = :ID AND KEYTYPE = 'V' ORDER BY ID"_s);
    workstationNames.SetReadOnly(true);
    workstationNames.SetSQL(
        u"SELECT ID, NAME FROM REJESTR WHERE PARENTKEYID IN (SELECT ID FROM REJESTR"
        " WHERE Upper(NAME) = 'WORKSTATIONS' AND KEYTYPE = 'K') ORDER BY ID"_s);
    readComment.SetReadOnly(true);
    readComment.SetCommandTimeout(kWriteTimeoutSeconds);
    readComment.SetSQL(u"SELECT KOMENTARZ FROM REJESTR WHERE ID = :ID"_s);
    insert.SetCommandTimeout(kWriteTimeoutSeconds);
    insertedId.SetReadOnly(true);
    insertedId.SetSQL(
        u"SELECT ID FROM REJESTR WHERE PARENTKEYID = :PARENTKEYID AND NAME = :NAME"
        " AND KEYTYPE = :KEYTYPE"_s);
    // One update per entry of kDataColumns, differing only in the column named. For a column DATAI
    // the text reads "UPDATE REJESTR SET DATATYPE = :datatype, DATAI = :value WHERE ID = :id", so
    // a value's type letter and its data change in one statement.
    for (std::size_t i = 0; i < kDataColumns.size(); ++i) {
        updates[i].SetCommandTimeout(kWriteTimeoutSeconds);
        updates[i].SetSQL(
            u"UPDATE REJESTR SET DATATYPE = :datatype, %1 = :value WHERE ID = :id"_s.arg(
                kDataColumns[i].column));
    }
    writeComment.SetCommandTimeout(kQueryTimeoutSeconds);
    writeComment.SetSQL(u"UPDATE REJESTR SET KOMENTARZ = :KOMENTARZ WHERE ID = :ID"_s);
    rename.SetSQL(u"UPDATE REJESTR SET NAME = :NAME WHERE ID = :ID"_s);
    setSecurityLevel.SetSQL(u"UPDATE REJESTR SET SECURITYLEVEL = :LEVEL WHERE ID = :ID"_s);
    deleteRow.SetSQL(u"DELETE FROM REJESTR WHERE ID = :ID"_s);
}

void RegistryStatements::SetSession(TOraSession* session) {
    // Every statement gets the session, the plain TOraSQL ones included. The updates array is not
    // in this list and is handled by the loop below.
    for (OraStatement* statement : std::initializer_list<OraStatement*>{
             &childIds, &valueNames, &workstationNames, &readComment, &insertedId, &insert,
             &writeComment, &rename, &setSecurityLevel, &deleteRow, &oraSql}) {
        statement->SetSession(session);
    }
    for (TOraSQL& update : updates) {
        update.SetSession(session);
    }
}

void RegistryStatements::closeQueries() {
    for (TOraQuery* query :
         {&childIds, &valueNames, &workstationNames, &readComment, &insertedId}) {
        query->Close();
    }
}

}  // namespace tallyport
