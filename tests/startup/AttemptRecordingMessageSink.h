#pragma once

#include "startup/MessageSink.h"

#include <QString>

#include <vector>

namespace tallyport::test {

// A message shown by the main module, with the connection attempts made by then.
struct ShownMessage {
    QString kind;
    QString title;
    QString text;
    int attempt;  // connection attempts made when it was shown
};

class RecordingMessageSink final : public MessageSink {
public:
    explicit RecordingMessageSink(const int& attempts) : m_attempts(attempts) {}

    void showError(const QString& title, const QString& text) override {
        shown.push_back({QStringLiteral("error"), title, text, m_attempts});
    }
    void showInfo(const QString& title, const QString& text) override {
        shown.push_back({QStringLiteral("info"), title, text, m_attempts});
    }
    bool ask(const QString& title, const QString& text) override {
        shown.push_back({QStringLiteral("question"), title, text, m_attempts});
        return answer;
    }

    std::vector<ShownMessage> shown;
    bool answer = false;

private:
    const int& m_attempts;
};

}  // namespace tallyport::test
