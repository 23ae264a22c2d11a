/*
 * Checks displayAvailable against combinations of QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY.
 * Each variable is set or cleared for one case by a guard that restores its earlier state when the
 * case ends.
 */
#include "app/DisplayAvailability.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <optional>

namespace tallyport {
namespace {

// Sets or clears an environment variable for one case and puts it back.
class ScopedVariable {
public:
    // The old value is kept only when the variable is set, so the destructor can tell an unset
    // variable from one set to an empty string.
    ScopedVariable(const char* name, const char* value) : m_name(name) {
        if (qEnvironmentVariableIsSet(name)) {
            m_previous = qgetenv(name);
        }
        // A null value unsets the variable, while an empty string sets it to empty. The second
        // case uses empty strings and still expects no display.
        value ? qputenv(name, value) : qunsetenv(name);
    }
    ~ScopedVariable() { m_previous ? qputenv(m_name, *m_previous) : qunsetenv(m_name); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    std::optional<QByteArray> m_previous;
};

TEST(DisplayAvailabilityTest, AWindowNeedsADisplayOrAChosenPlatform) {
    const struct {
        const char* platform;
        const char* x11;
        const char* wayland;
        bool available;
    } cases[] = {
        {nullptr, nullptr, nullptr, false},  // over ssh, from cron
        {nullptr, "", "", false},
        {nullptr, ":0", nullptr, true},
        {nullptr, nullptr, "wayland-0", true},
        {"offscreen", nullptr, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.platform ? c.platform : "-") << ' ' << (c.x11 ? c.x11 : "-") << ' '
                     << (c.wayland ? c.wayland : "-"));
        // The guards are destroyed in reverse order at the end of each iteration, so each case
        // starts from the environment the test began with.
        const ScopedVariable platform("QT_QPA_PLATFORM", c.platform);
        const ScopedVariable x11("DISPLAY", c.x11);
        const ScopedVariable wayland("WAYLAND_DISPLAY", c.wayland);
        EXPECT_EQ(displayAvailable(), c.available);
    }
}

}  // namespace
}  // namespace tallyport
