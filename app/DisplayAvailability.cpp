#include "app/DisplayAvailability.h"

#include <QtGlobal>

namespace tallyport {

bool displayAvailable() {
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return true;  // the desktop is always there
#else
    // A platform chosen by hand (offscreen, vnc) needs no display of the session.
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#endif
}

}  // namespace tallyport
