#pragma once

#include <QtGlobal>

namespace tallyport {

class TOraQuery;
class TOraSession;

// Grants or withdraws one right for every user (UZYTKOWNIK) or every role (AKTOR) at once, as
// schema upgrades do. Column UPRAWNIENIA holds 101 words of 32 bits, least significant byte first
// (404 bytes); a right is a bit mask within the word of its group. A shorter stored value counts as
// padded with zero bytes, a longer one as cut, and every row is written back as exactly 404 bytes,
// changed or not.
//
// Each operation returns true when every row was written. A row that cannot be written is left as
// it was and makes the result false; the other rows are still written. A failure to read the
// table raises EOraError, and a group outside 0 to 100 raises Error before anything is written.
class TRightsSupport {
public:
    static constexpr int kRightGroups = 101;
    static constexpr int kRightsSize = kRightGroups * 4;

    explicit TRightsSupport(TOraSession& session) : m_session(session) {}

    bool AddRightToAllUsers(int RightGroupId, quint32 RightId);
    bool AddRightToAllActors(int RightGroupId, quint32 RightId);
    // Clears the mask's bits only in a word that holds all of them.
    bool RemoveRightFromAllUsers(int RightGroupId, quint32 RightId);
    bool RemoveRightFromAllActors(int RightGroupId, quint32 RightId);

private:
    enum class Holders { Users, Actors };
    enum class Change { Add, Remove };

    bool changeForAll(Holders holders, int group, quint32 mask, Change change);
    bool rewriteEveryRow(TOraQuery& query, int group, quint32 mask, Change change);

    TOraSession& m_session;
};

}  // namespace tallyport
