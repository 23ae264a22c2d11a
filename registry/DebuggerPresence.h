#pragma once

namespace tallyport {

// Whether a debugger is attached to this process now: a non-zero TracerPid in /proc/self/status
// on Linux, IsDebuggerPresent on Windows; false elsewhere.
bool debuggerAttached();

}  // namespace tallyport
