#pragma once

#include <QString>
#include <QStringList>

namespace tallyport {

enum class StartLogHeight {
    Designed,
    ThreeQuarters,  // the local database start opens it lower
};

// The start log: the progress of start-up and of the local database start, one line at a time.
// The window layer shows it as a window; the command line prints it.
class StartLog {
public:
    // Write pads its text to this many characters, so that what follows lines up.
    static constexpr qsizetype kWriteWidth = 66;

    virtual ~StartLog() = default;

    void Show(StartLogHeight height = StartLogHeight::Designed) { open(height); }
    virtual void Close() = 0;

    // Appends the text to the last line and ends it.
    void WriteLn(const QString& text) {
        append(text);
        endLine();
    }
    // Appends the text, padded with blanks, to the last line.
    void Write(const QString& text) { append(text.leftJustified(kWriteWidth)); }

    virtual void SetVersion(const QString& version) = 0;
    virtual void SetStanowisko(const QString& stationName) = 0;

protected:
    virtual void open(StartLogHeight height) = 0;
    virtual void append(const QString& text) = 0;
    virtual void endLine() = 0;
};

// True when one of the first four command-line parameters is "HIDESCREEN" or "-HIDESCREEN" in any
// case: the start log then stays out of sight. `arguments` come without the program's name.
bool startLogHiddenBy(const QStringList& arguments);

}  // namespace tallyport
