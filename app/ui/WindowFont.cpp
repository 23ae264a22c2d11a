#include "ui/WindowFont.h"

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

QFont tahoma(int pixelSize, bool bold) {
    QFont font(u"Tahoma"_s);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

}  // namespace

QFont windowFont(bool bold) {
    return tahoma(16, bold);
}

QFont dialogFont() {
    return tahoma(11, false);
}

}  // namespace tallyport
