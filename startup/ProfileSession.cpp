#include "startup/ProfileSession.h"

#include "sql/TOraSession.h"

namespace tallyport {

void setSessionTargetFromProfile(TOraSession& session, const TRecVantoraProfile& profile) {
    session.SetServer(profile.DBNetON
                          ? profile.DBSerwer + u':' + profile.DBPort + u'/' + profile.DBname
                          : profile.DBname);
    session.SetUsername(profile.DBUserName);
    session.SetPassword(profile.DBPassword);
    session.SetDirect(profile.DBNetON);
}

}  // namespace tallyport
