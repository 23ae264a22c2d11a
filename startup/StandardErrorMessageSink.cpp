#include "startup/StandardErrorMessageSink.h"

namespace tallyport {

using namespace Qt::StringLiterals;

void StandardErrorMessageSink::showError(const QString& title, const QString& text) {
    print(title, text);
}

void StandardErrorMessageSink::showInfo(const QString& title, const QString& text) {
    print(title, text);
}

bool StandardErrorMessageSink::ask(const QString& title, const QString& text) {
    print(title, text + u" Nie"_s);
    return false;
}

void StandardErrorMessageSink::print(const QString& title, const QString& text) {
    const QString line = title.isEmpty() ? text : title + u": "_s + text;
    std::fputs(line.toUtf8().append('\n').constData(), m_stream);
    std::fflush(m_stream);
}

}  // namespace tallyport
