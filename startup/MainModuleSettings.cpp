/*
 * Builds the built-in DEFAULT connection used when no profile is read. Only the password comes
 * from the machine settings; when that value is missing, the fixed installation password applies.
 */
#include "startup/MainModuleSettings.h"

#include "profiles/DefaultProfiles.h"
#include "support/MachineSettings.h"

namespace tallyport {

using namespace Qt::StringLiterals;

ConnectionSettings initialConnectionSettings(const MachineSettings& machineSettings) {
    const QString password =
        machineSettings.readString(kDefaultProfilePasswordsKey, kWithoutProfilesPasswordName)
            .value_or(u"tumv"_s);
    return ConnectionSettings{
        u"DEFAULT"_s,
        TRecVantoraProfile{u"SERV"_s, u"vantora"_s, password, u"vantora"_s, u"127.0.0.1"_s,
                           u"1521"_s, false},
    };
}

}  // namespace tallyport
