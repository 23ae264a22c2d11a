#pragma once

#include "support/Error.h"

#include <functional>

namespace tallyport {

// Asked between statements: true once the person running the upgrade wants it stopped.
using StopRequested = std::function<bool()>;

// The upgrade stopped at the person's request between two statements; what ran stays done.
class UpgradeStopped : public Error {
public:
    UpgradeStopped();
};

// Raises UpgradeStopped when a stop has been requested; an empty request never stops.
void stopIfRequested(const StopRequested& requested);

}  // namespace tallyport
