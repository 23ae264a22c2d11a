/*
 * Replaces every case-sensitive occurrence; an empty password is guarded first, since it would
 * match at every position.
 */
#include "startup/HiddenPassword.h"

namespace tallyport {

using namespace Qt::StringLiterals;

QString withPasswordHidden(const QString& text, const QString& password) {
    if (password.isEmpty()) {
        return text;
    }
    return QString(text).replace(password, u"*****"_s);
}

}  // namespace tallyport
