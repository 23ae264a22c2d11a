/*
 * Keeps the process's three registries in one function-local static, created on first use and
 * destroyed at exit. The accessors hand out raw pointers, null until the matching Open call. The
 * global registry is rebuilt on every opening, while the local and user ones are kept and moved to
 * a new session and path.
 */
#include "startup/ProcessRegistries.h"

#include "registry/TRegAccess.h"

#include <memory>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

struct Registries {
    std::unique_ptr<TRegAccess> global;
    std::unique_ptr<TRegAccess> local;
    std::unique_ptr<TRegAccess> user;
};

Registries& registries() {
    static Registries instance;
    return instance;
}

// A registry made when there is none, else the existing one moved to the session given.
TRegAccess& reuse(std::unique_ptr<TRegAccess>& registry, TOraSession* session) {
    if (!registry) {
        registry = std::make_unique<TRegAccess>(session);
    } else if (registry->DBSession() != session) {
        registry->SetDBSession(session);
    }
    return *registry;
}

}  // namespace

TRegAccess* GlobalReg() {
    return registries().global.get();
}

TRegAccess* LocalReg() {
    return registries().local.get();
}

TRegAccess* UserReg() {
    return registries().user.get();
}

bool OpenGlobalReg(bool checkPath, TOraSession* session) {
    // Freeing the old registry before making the new one means the two never exist together.
    registries().global.reset();
    registries().global = std::make_unique<TRegAccess>(session);
    return registries().global->SetDefaultPath(u"\\GLOBAL"_s, checkPath);
}

bool OpenLocalReg(const QString& stationName, bool checkPath, TOraSession* session) {
    return reuse(registries().local, session)
        .SetDefaultPath(u"\\WORKSTATIONS\\"_s + stationName, checkPath);
}

bool OpenUserReg(const QString& userName, bool checkPath, TOraSession* session) {
    TRegAccess& user = reuse(registries().user, session);
    const bool found = user.SetDefaultPath(u"\\USERS\\"_s + userName, checkPath);
    // The service level is set whether or not the path was found; the caller only gets the path's
    // result.
    user.SetSerwisLevel();
    return found;
}

void CloseRegs() {
    registries().user.reset();
    registries().local.reset();
    registries().global.reset();
}

}  // namespace tallyport
