#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>

#include <exception>

namespace tallyport {

// The day file of the exception log: "SprzTransactionTrace_2026_02_11.log".
QString stackTraceFileName(QDate day);

// One entry of the exception log: a separator, the time and the caller, the caller's own
// information, then where the exception came from ("Gdzie", "Skąd", "Stack Trace") or " - "
// when there is none.
QString stackTraceEntry(QTime time, QStringView caller, const std::exception* error,
                        QStringView info);

}  // namespace tallyport
