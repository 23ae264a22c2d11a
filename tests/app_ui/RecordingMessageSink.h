#pragma once

#include "startup/MessageSink.h"

#include <QString>

#include <vector>

namespace tallyport::test {

// The message boxes a window would show, kept instead of shown.
class RecordingMessageSink final : public MessageSink {
public:
    struct Message {
        QString kind;  // "error", "info" or "question"
        QString title;
        QString text;
    };

    void showError(const QString& title, const QString& text) override {
        shown.push_back({QStringLiteral("error"), title, text});
    }
    void showInfo(const QString& title, const QString& text) override {
        shown.push_back({QStringLiteral("info"), title, text});
    }
    bool ask(const QString& title, const QString& text) override {
        shown.push_back({QStringLiteral("question"), title, text});
        return answer;
    }

    std::vector<Message> shown;
    bool answer = false;  // to every question
};

}  // namespace tallyport::test
