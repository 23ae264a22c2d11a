#pragma once

#include "support/Error.h"

namespace tallyport {

// A run stopped at the operator's request: a failed run like any other, with its own message.
class ExportCancelled : public Error {
public:
    ExportCancelled() : Error(QStringLiteral("Eksport przerwany przez użytkownika")) {}
};

}  // namespace tallyport
