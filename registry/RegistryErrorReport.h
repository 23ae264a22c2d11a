#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace tallyport {

// Called after each registry error is logged, with the message and the exception (or none). One
// handler for the whole process, shared by every registry.
using RegistryErrorHandler = std::function<void(const QString& message, const std::exception*)>;

// Sets the handler (an empty one removes it).
void setRegistryErrorHandler(RegistryErrorHandler handler);

// Appends the message, followed by the exception's message when there is one, to the registry
// log "vantoraReg.log", then calls the handler. Never throws: registry errors are reported, not
// raised, and a failing report must not turn into one.
void reportRegistryError(const QString& message, const std::exception* error = nullptr) noexcept;

}  // namespace tallyport
