#pragma once

namespace tallyport {

// Whether a window can be shown at all. Without a display (a session over ssh, a scheduled
// run) Qt would abort the program with its own advice to reinstall it; the program says what
// to use instead.
bool displayAvailable();

}  // namespace tallyport
