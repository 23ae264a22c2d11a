#pragma once

#include "startup/MessageSink.h"

#include <cstdio>

namespace tallyport {

// The command line's message boxes: one line per message on standard error (UTF-8, the title
// first when there is one). Nobody is there to answer a question, so every answer is No.
class StandardErrorMessageSink final : public MessageSink {
public:
    explicit StandardErrorMessageSink(std::FILE* stream = stderr) : m_stream(stream) {}

    void showError(const QString& title, const QString& text) override;
    void showInfo(const QString& title, const QString& text) override;
    bool ask(const QString& title, const QString& text) override;

private:
    void print(const QString& title, const QString& text);

    std::FILE* m_stream;
};

}  // namespace tallyport
