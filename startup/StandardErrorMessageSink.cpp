/*
 * Prints message boxes as single lines on a C stream, flushing each one so it appears at once even
 * when the stream is buffered.
 */
#include "startup/StandardErrorMessageSink.h"

namespace tallyport {

using namespace Qt::StringLiterals;

QString withConsoleLineBreaks(QString text) {
    // "\n\r" is replaced first, so "a\n\rb" becomes "a\nb" rather than two line breaks.
    return text.replace(u"\n\r"_s, u"\n"_s).replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
}

void StandardErrorMessageSink::showError(const QString& title, const QString& text) {
    print(title, text);
}

void StandardErrorMessageSink::showInfo(const QString& title, const QString& text) {
    print(title, text);
}

bool StandardErrorMessageSink::ask(const QString& title, const QString& text) {
    // The appended " Nie" shows the automatic No answer.
    print(title, text + u" Nie"_s);
    return false;
}

void StandardErrorMessageSink::print(const QString& title, const QString& text) {
    const QString line = withConsoleLineBreaks(title.isEmpty() ? text : title + u": "_s + text);
    std::fputs(line.toUtf8().append('\n').constData(), m_stream);
    std::fflush(m_stream);
}

}  // namespace tallyport
