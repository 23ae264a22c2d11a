#pragma once

#include "startup/MessageSink.h"

class QWidget;

namespace tallyport {

// Message boxes over a window (or centred on the screen without one).
class DialogMessageSink final : public MessageSink {
public:
    explicit DialogMessageSink(QWidget* parent = nullptr) : m_parent(parent) {}

    void showError(const QString& title, const QString& text) override;
    void showInfo(const QString& title, const QString& text) override;
    bool ask(const QString& title, const QString& text) override;

private:
    QWidget* m_parent;
};

}  // namespace tallyport
