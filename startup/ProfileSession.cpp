/*
 * Turns a connection profile into a session's target; for example, a direct profile with server
 * "db1", port "1521" and database "kasa" gives "db1:1521/kasa".
 */
#include "startup/ProfileSession.h"

#include "sql/access/TOraSession.h"

namespace tallyport {

QString profileServerText(const TRecVantoraProfile& profile) {
    return profile.DBNetON ? profile.DBSerwer + u':' + profile.DBPort + u'/' + profile.DBname
                           : profile.DBname;
}

void setSessionTargetFromProfile(TOraSession& session, const TRecVantoraProfile& profile) {
    session.SetServer(profileServerText(profile));
    session.SetUsername(profile.DBUserName);
    session.SetPassword(profile.DBPassword);
    session.SetDirect(profile.DBNetON);
}

}  // namespace tallyport
