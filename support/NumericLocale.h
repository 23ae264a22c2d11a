#pragma once

namespace tallyport {

// Makes the process's numeric locale "C". Qt's application object adopts the user's locale on
// Unix, and C library and driver code (ODBC drivers among them) then print and parse numbers
// with its decimal separator: under a Polish locale "23,00". Call it right after the
// application object is made; nothing the program reads or writes may depend on that locale.
void useNeutralNumericLocale();

}  // namespace tallyport
