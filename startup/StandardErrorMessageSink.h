#pragma once

#include "startup/MessageSink.h"

#include <QString>

#include <cstdio>

namespace tallyport {

// The text with the message boxes' line breaks ("\n\r" as the family writes them, "\r\n") made
// plain "\n": a carriage return left in it would make a terminal overwrite the line.
QString withConsoleLineBreaks(QString text);

// The command line's message boxes: one line per message on standard error (UTF-8, the title
// first when there is one), its line breaks as the terminal's. Nobody is there to answer a
// question, so every answer is No.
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
