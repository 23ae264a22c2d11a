#pragma once

#include "startup/StartLog.h"

#include <QString>

#include <cstdio>

namespace tallyport {

// The command line's start log: each finished line on standard error (UTF-8), nothing at all
// when hidden (the command line's "HIDESCREEN"). There is no status bar, so the version and the
// station name are not printed.
class ConsoleStartLog final : public StartLog {
public:
    explicit ConsoleStartLog(bool hidden, std::FILE* stream = stderr)
        : m_hidden(hidden), m_stream(stream) {}

    // Prints a line that Write began and nothing ended.
    void Close() override;
    void SetVersion(const QString&) override {}
    void SetStanowisko(const QString&) override {}

protected:
    void open(StartLogHeight) override {}
    void append(const QString& text) override { m_line += text; }
    void endLine() override;

private:
    bool m_hidden;
    std::FILE* m_stream;
    QString m_line;
};

}  // namespace tallyport
