#pragma once

#include <QFont>

namespace tallyport {

// The family's window font: Tahoma (the system's sans-serif where Tahoma is missing), bold for
// headings and buttons; 16 pixels in the export window.
QFont windowFont(bool bold = false);
// The smaller size of the dense dialogs, 11 pixels.
QFont dialogFont();

}  // namespace tallyport
