#include "startup/StartLog.h"

using namespace Qt::StringLiterals;

namespace tallyport {

bool startLogHiddenBy(const QStringList& arguments) {
    constexpr qsizetype kLastParameter = 4;
    for (qsizetype i = 1; i <= kLastParameter && i < arguments.size(); ++i) {
        const QString& parameter = arguments[i];
        if (parameter.compare(u"HIDESCREEN"_s, Qt::CaseInsensitive) == 0 ||
            parameter.compare(u"-HIDESCREEN"_s, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace tallyport
