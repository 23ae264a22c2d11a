#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace tallyport::test {

// Sets the process's numeric locale for one test and puts the one before it back. The locale
// must exist on the machine (scripts/setup.sh generates pl_PL.UTF-8); a missing one fails the
// test rather than letting it pass under "C".
class ScopedNumericLocale {
public:
    explicit ScopedNumericLocale(const char* name)
        : m_previous(std::setlocale(LC_NUMERIC, nullptr)) {
        m_set = std::setlocale(LC_NUMERIC, name) != nullptr;
        EXPECT_TRUE(m_set) << "locale " << name << " is missing: run scripts/setup.sh";
    }
    ~ScopedNumericLocale() { std::setlocale(LC_NUMERIC, m_previous.c_str()); }
    ScopedNumericLocale(const ScopedNumericLocale&) = delete;
    ScopedNumericLocale& operator=(const ScopedNumericLocale&) = delete;

    bool isSet() const { return m_set; }

private:
    std::string m_previous;
    bool m_set = false;
};

}  // namespace tallyport::test
