/*
 * Logs registry errors and forwards them to one process-wide handler; a mutex guards the handler
 * while it is replaced or copied.
 */
#include "registry/RegistryErrorReport.h"

#include "support/Error.h"
#include "support/Log.h"

#include <mutex>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

std::mutex& handlerLock() {
    static std::mutex lock;
    return lock;
}

RegistryErrorHandler& handler() {
    static RegistryErrorHandler current;
    return current;
}

QString exceptionText(const std::exception& error) {
    // The program's own Error carries its message as a QString; other exceptions give their UTF-8
    // what() text.
    if (const auto* own = dynamic_cast<const Error*>(&error)) {
        return own->message();
    }
    return QString::fromUtf8(error.what());
}

}  // namespace

void setRegistryErrorHandler(RegistryErrorHandler newHandler) {
    const std::lock_guard lock(handlerLock());
    handler() = std::move(newHandler);
}

void reportRegistryError(const QString& message, const std::exception* error) noexcept {
    try {
        const QString line = error ? message + u' ' + exceptionText(*error) : message;
        DiagnosticLog::process().write(u"vantoraReg.log", line);
        // The handler is copied under the lock and called outside it, so a handler that calls
        // setRegistryErrorHandler does not deadlock.
        RegistryErrorHandler current;
        {
            const std::lock_guard lock(handlerLock());
            current = handler();
        }
        if (current) {
            current(message, error);
        }
    } catch (...) {
        // See the declaration: reporting never fails its caller.
    }
}

}  // namespace tallyport
