/*
 * Sets or clears one right in the UPRAWNIENIA byte block of every user or actor row. The four
 * public methods pick the table and the change, changeForAll opens the table with an update
 * statement built for it, and rewriteEveryRow edits the rows one by one. The block is a run of
 * little-endian 32-bit words, one per right group.
 */
#include "schema/TRightsSupport.h"

#include "sql/access/TOraQuery.h"
#include "support/Error.h"

#include <QStringList>
#include <QtEndian>

namespace tallyport {

namespace {

using namespace Qt::StringLiterals;

// The columns written back for a role; a user is written back whole.
const QStringList kActorColumns{u"ID"_s, u"NAZWA"_s, u"UPRAWNIENIA"_s, u"AKTYWNY"_s,
                                u"POZIOMUPRAWNIEN"_s};

QString updateStatement(const QString& table, const QStringList& columns) {
    QStringList assignments;
    for (const QString& column : columns) {
        assignments << u"%1 = :%1"_s.arg(column);
    }
    // For ID and NAZWA on Aktor this gives "UPDATE Aktor SET ID = :ID, NAZWA = :NAZWA WHERE ID =
    // :OLD_ID", so the row is matched by its id before the edit.
    return u"UPDATE %1 SET %2 WHERE ID = :OLD_ID"_s.arg(table, assignments.join(u", "_s));
}

QStringList columnsOf(TOraQuery& query) {
    QStringList columns;
    for (int index = 0; index < query.FieldCount(); ++index) {
        columns << query.Field(index).FieldName().toUpper();
    }
    return columns;
}

QByteArray changedRights(QByteArray rights, int group, quint32 mask, bool add) {
    // The block is cut or zero-padded to kRightsSize first, so a short or empty value still gets a
    // word for the group.
    rights.truncate(TRightsSupport::kRightsSize);
    rights.append(TRightsSupport::kRightsSize - rights.size(), '\0');
    char* word = rights.data() + group * 4;
    quint32 bits = qFromLittleEndian<quint32>(word);
    if (add) {
        bits |= mask;
    } else if ((bits & mask) == mask) {
        bits &= ~mask;
    }
    qToLittleEndian(bits, word);
    return rights;
}

}  // namespace

bool TRightsSupport::AddRightToAllUsers(int RightGroupId, quint32 RightId) {
    return changeForAll(Holders::Users, RightGroupId, RightId, Change::Add);
}

bool TRightsSupport::AddRightToAllActors(int RightGroupId, quint32 RightId) {
    return changeForAll(Holders::Actors, RightGroupId, RightId, Change::Add);
}

bool TRightsSupport::RemoveRightFromAllUsers(int RightGroupId, quint32 RightId) {
    return changeForAll(Holders::Users, RightGroupId, RightId, Change::Remove);
}

bool TRightsSupport::RemoveRightFromAllActors(int RightGroupId, quint32 RightId) {
    return changeForAll(Holders::Actors, RightGroupId, RightId, Change::Remove);
}

bool TRightsSupport::changeForAll(Holders holders, int group, quint32 mask, Change change) {
    // The group is checked before any row is read, so an out-of-range group throws with nothing
    // changed.
    if (group < 0 || group >= kRightGroups) {
        throw Error(u"Niepoprawna grupa uprawnień: %1"_s.arg(group));
    }
    TOraQuery query(&m_session);
    const QString table = holders == Holders::Users ? u"Uzytkownik"_s : u"Aktor"_s;
    query.SetSQL(u"select * from "_s + table);
    query.Open();
    try {
        query.SetSQLUpdate(
            updateStatement(table, holders == Holders::Users ? columnsOf(query) : kActorColumns));
        const bool everyRowWritten = rewriteEveryRow(query, group, mask, change);
        query.Close();
        return everyRowWritten;
    } catch (...) {
        query.Close();
        throw;
    }
}

bool TRightsSupport::rewriteEveryRow(TOraQuery& query, int group, quint32 mask, Change change) {
    bool everyRowWritten = true;
    for (query.First(); !query.Eof(); query.Next()) {
        TOraField& rights = query.FieldByName(u"UPRAWNIENIA"_s);
        const QByteArray changed =
            changedRights(rights.AsBytes(), group, mask, change == Change::Add);
        // A row whose write fails with Error is cancelled and skipped, and the result turns false;
        // other exceptions end the loop and reach changeForAll, which closes the query and
        // rethrows.
        try {
            query.Edit();
            rights.SetAsBytes(changed);
            query.Post();
        } catch (const Error&) {
            query.Cancel();
            everyRowWritten = false;
        }
    }
    return everyRowWritten;
}

}  // namespace tallyport
