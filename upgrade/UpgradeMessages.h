#pragma once

#include <QString>

namespace tallyport {

// What the schema upgrade tells the person who runs it: each step as it begins, and the closing
// message box. The windows show boxes; the command line prints.
class UpgradeMessages {
public:
    virtual ~UpgradeMessages() = default;
    virtual void stepStarting(int major, int fromMinor, int toMinor) = 0;
    virtual void showWarning(const QString& title, const QString& text) = 0;
    virtual void showInfo(const QString& title, const QString& text) = 0;
};

}  // namespace tallyport
