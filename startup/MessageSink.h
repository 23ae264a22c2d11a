#pragma once

#include <QString>

namespace tallyport {

// Where core code shows a message box: the windows implement it with dialogs, the command line
// by printing to standard error. An empty title means the application's own title.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void showError(const QString& title, const QString& text) = 0;
    virtual void showInfo(const QString& title, const QString& text) = 0;
    // A Yes/No question; true for Yes.
    virtual bool ask(const QString& title, const QString& text) = 0;
};

}  // namespace tallyport
