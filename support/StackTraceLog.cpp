#include "support/StackTraceLog.h"

#include "support/LogFile.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

using namespace Qt::StringLiterals;

namespace tallyport {

namespace {

QString className(const std::exception& error) {
    const char* mangled = typeid(error).name();
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return QString::fromUtf8(status == 0 && demangled ? demangled.get() : mangled);
}

QString describe(const std::exception& error) {
    return className(error) + u' ' + QString::fromUtf8(error.what());
}

// The exception at the bottom of a std::throw_with_nested chain.
QString describeInnermost(const std::exception& error) {
    try {
        std::rethrow_if_nested(error);
    } catch (const std::exception& inner) {
        return describeInnermost(inner);
    } catch (...) {
        // A nested object that is no std::exception has nothing to describe.
    }
    return describe(error);
}

QString details(const std::exception* error) {
    if (error == nullptr) {
        return u" - "_s;
    }
    // Standard C++ before C++23 supplies no stack trace, so that line stays empty.
    return u"Gdzie: "_s + describe(*error) + kLogLineEnd + u"Skąd: "_s + describeInnermost(*error) +
           kLogLineEnd + u"Stack Trace: "_s;
}

}  // namespace

QString stackTraceFileName(QDate day) {
    return u"SprzTransactionTrace"_s + day.toString(u"_yyyy_MM_dd") + u".log"_s;
}

QString stackTraceEntry(QTime time, QStringView caller, const std::exception* error,
                        QStringView info) {
    const QString separator =
        kLogLineEnd + kLogLineEnd + QString(24, u'-') + kLogLineEnd + kLogLineEnd + kLogLineEnd;
    return separator + time.toString(u"HH:mm:ss") + u" | "_s + caller.toString() + kLogLineEnd +
           info.toString() + kLogLineEnd + details(error) + kLogLineEnd;
}

}  // namespace tallyport
