#pragma once

#include "startup/StartLog.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;

namespace tallyport {

// The start log window: borderless and centred, a black title bar with the product and the
// application's title, the lines of the start-up, and a black status bar with the station and
// the version. Hidden (the command line's "HIDESCREEN"), it stays out of sight.
class TfStartLog final : public QWidget, public StartLog {
    Q_OBJECT

public:
    static constexpr QSize kDesignedSize{900, 297};

    explicit TfStartLog(bool hidden, QWidget* parent = nullptr);

    void Close() override;
    void SetVersion(const QString& version) override;
    void SetStanowisko(const QString& stationName) override;

    // Everything written so far, one line after another.
    QString text() const;

protected:
    void open(StartLogHeight height) override;
    void append(const QString& text) override;
    void endLine() override;

private:
    void hideWhenAsked();

    bool m_hidden;
    QPlainTextEdit* m_lines;
    QLabel* m_station;
    QLabel* m_version;
};

}  // namespace tallyport
