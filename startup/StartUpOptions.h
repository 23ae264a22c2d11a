#pragma once

#include <QString>

#include <optional>

namespace tallyport {

// What the command line tells the start-up: the connection profile it names ("-P=" or
// "-PROFILE=") and whether the start log stays out of sight ("HIDESCREEN").
struct StartUpOptions {
    std::optional<QString> profileName;  // none: the start-up's own default profile
    bool hideStartLog = false;
};

}  // namespace tallyport
