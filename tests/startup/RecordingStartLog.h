/*
 * A StartLog double that records each finished line and the open state instead of showing a
 * window: open() stores the height and marks it open, append() gathers text until endLine() pushes
 * it to lines, and Close() clears isOpen but keeps shownHeight.
 */
#pragma once

#include "startup/StartLog.h"

#include <QStringList>

#include <optional>

namespace tallyport::test {

// Keeps every line written, and whether the window would be open.
class RecordingStartLog final : public StartLog {
public:
    void Close() override { isOpen = false; }
    void SetVersion(const QString&) override {}
    void SetStanowisko(const QString&) override {}

    QStringList lines;
    bool isOpen = false;
    std::optional<StartLogHeight> shownHeight;

protected:
    void open(StartLogHeight height) override {
        isOpen = true;
        shownHeight = height;
    }
    void append(const QString& text) override { m_line += text; }
    void endLine() override {
        lines << m_line;
        m_line.clear();
    }

private:
    QString m_line;
};

}  // namespace tallyport::test
