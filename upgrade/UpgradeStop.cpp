/*
 * Gives the stop exception its message and raises it only when a stop callback is set and returns
 * true.
 */
#include "upgrade/UpgradeStop.h"

namespace tallyport {

using namespace Qt::StringLiterals;

UpgradeStopped::UpgradeStopped()
    : Error(u"Aktualizacja struktur danych przerwana przez użytkownika"_s) {}

void stopIfRequested(const StopRequested& requested) {
    if (requested && requested()) {
        throw UpgradeStopped();
    }
}

}  // namespace tallyport
