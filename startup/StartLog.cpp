/*
 * Tells from the first command-line parameters whether the start log is to be hidden.
 */
#include "startup/StartLog.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tallyport {

bool startLogHiddenBy(const QStringList& arguments) {
    constexpr qsizetype kParametersLookedAt = 4;
    for (const QString& parameter :
         arguments.first(std::min(kParametersLookedAt, arguments.size()))) {
        if (parameter.compare(u"HIDESCREEN"_s, Qt::CaseInsensitive) == 0 ||
            parameter.compare(u"-HIDESCREEN"_s, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace tallyport
