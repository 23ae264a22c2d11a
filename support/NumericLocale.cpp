/*
 * Changes only LC_NUMERIC; every other locale category keeps what Qt set.
 */
#include "support/NumericLocale.h"

#include <clocale>

namespace tallyport {

void useNeutralNumericLocale() {
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace tallyport
