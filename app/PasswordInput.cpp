/*
 * Reads one line from a stream as a password, hiding the typed characters when the stream is a
 * terminal. readSecretLine writes the prompt, lets HiddenTyping switch echo off for the read and
 * restore it on scope exit, then converts the bytes from the local 8-bit encoding. readLine caps
 * the line's length and strips a trailing carriage return.
 */
#include "app/PasswordInput.h"

#include <QByteArray>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace tallyport {

namespace {

// Far beyond what a profile holds; a stream without line ends is not read forever.
constexpr qsizetype kMaxLineBytes = 64 * 1024;

// Keeps a terminal from showing what is typed while it lives; nothing on anything else.
class HiddenTyping {
public:
    explicit HiddenTyping(std::FILE* in) {
#ifdef Q_OS_WIN
        m_console = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(in)));
        // Echo is off only if both reading and setting the mode worked; otherwise m_hidden stays
        // false and the destructor restores nothing.
        m_hidden = GetConsoleMode(m_console, &m_mode) &&
                   SetConsoleMode(m_console, m_mode & ~DWORD(ENABLE_ECHO_INPUT));
#else
        m_fd = fileno(in);
        if (tcgetattr(m_fd, &m_mode) == 0) {
            termios hidden = m_mode;
            hidden.c_lflag &= ~tcflag_t(ECHO);
            // TCSAFLUSH drops input typed but not yet read, so nothing typed before the prompt
            // ends up in the password.
            m_hidden = tcsetattr(m_fd, TCSAFLUSH, &hidden) == 0;
        }
#endif
    }
    ~HiddenTyping() {
        if (!m_hidden) {
            return;
        }
#ifdef Q_OS_WIN
        SetConsoleMode(m_console, m_mode);
#else
        tcsetattr(m_fd, TCSAFLUSH, &m_mode);
#endif
    }
    HiddenTyping(const HiddenTyping&) = delete;
    HiddenTyping& operator=(const HiddenTyping&) = delete;

    bool hidden() const {
        return m_hidden;
    }

private:
    bool m_hidden = false;
#ifdef Q_OS_WIN
    HANDLE m_console = nullptr;
    DWORD m_mode = 0;
#else
    int m_fd = -1;
    termios m_mode{};
#endif
};

bool isTerminal(std::FILE* stream) {
#ifdef Q_OS_WIN
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

std::optional<QByteArray> readLine(std::FILE* in) {
    QByteArray line;
    int c = 0;
    // Stops at the newline, at the stream's end or at kMaxLineBytes; a longer line leaves the rest
    // unread in the stream.
    while (line.size() < kMaxLineBytes && (c = std::fgetc(in)) != EOF && c != '\n') {
        line.append(char(c));
    }
    // An empty line ("\n" alone) still returns an empty array; only a stream that ends with
    // nothing read gives none.
    if (c == EOF && line.isEmpty()) {
        return std::nullopt;
    }
    // Drops the carriage return of a Windows line end, e.g. "abc\r\n" gives "abc".
    if (line.endsWith('\r')) {
        line.chop(1);
    }
    return line;
}

}  // namespace

std::optional<QString> readSecretLine(std::FILE* in, std::FILE* err, const QString& prompt) {
    std::optional<QByteArray> line;
    if (isTerminal(in)) {
        std::fputs(prompt.toLocal8Bit().constData(), err);
        std::fflush(err);
        const HiddenTyping hidden(in);
        line = readLine(in);
        // The typed newline was not echoed, so one is written to keep later output off the prompt
        // line.
        if (hidden.hidden()) {
            std::fputc('\n', err);  // the Enter that was not shown
        }
    } else {
        line = readLine(in);
    }
    return line ? std::optional(QString::fromLocal8Bit(*line)) : std::nullopt;
}

}  // namespace tallyport
