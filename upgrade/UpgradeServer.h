#pragma once

#include <QString>

namespace tallyport {

// The outside source of the SQL commands of each schema upgrade step. A step is named by the
// minor version number it reaches: 128 for 2.127 to 2.128.
class UpgradeServer {
public:
    virtual ~UpgradeServer() = default;
    virtual QString GetVersion() = 0;
    virtual int GetAmountOfCommands(int step) = 0;
    // Command 0 to GetAmountOfCommands(step) - 1 of the step.
    virtual QString GetCommandNumber(int step, int index) = 0;
};

}  // namespace tallyport
