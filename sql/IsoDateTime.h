#pragma once

#include "support/DateTime.h"

#include <optional>

namespace tallyport {

// "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or that with a fraction of a second, as the engines print
// their timestamps; digits past the millisecond are cut. Nothing for any other text or an
// impossible date or time. `text` holds `length` characters.
std::optional<DateTime> isoDateTime(const char* text, int length);

}  // namespace tallyport
