#include "ui/CountText.h"

#include <QLocale>

namespace tallyport {

QString countText(qint64 count) {
    // Polish groups thousands with a no-break space, so a count never breaks across lines.
    return QLocale(QLocale::Polish, QLocale::Poland).toString(count);
}

}  // namespace tallyport
