/*
 * Reports whether a debugger is attached, asking the Windows API or scanning the Linux process
 * status file; other platforms and an unreadable status file answer false.
 */
#include "registry/DebuggerPresence.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QFile>
#endif

namespace tallyport {

bool debuggerAttached() {
#if defined(Q_OS_WIN)
    return IsDebuggerPresent() != 0;
#elif defined(Q_OS_LINUX)
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return false;
    }
    constexpr QByteArrayView kTracer("TracerPid:");
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith(kTracer)) {
            // Any tracer id other than "0" means some process is tracing this one.
            return line.mid(kTracer.size()).trimmed() != "0";
        }
    }
    return false;
#else
    return false;
#endif
}

}  // namespace tallyport
