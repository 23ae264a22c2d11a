#pragma once

#include <QTranslator>

namespace tallyport {

// Qt's own texts (the folder picker, the buttons of message boxes, the reasons a file operation
// failed) in Polish while it lives, from the system's Qt translations ("qtbase_pl.qm") when they
// are installed; without them those texts stay in English.
class PolishQtTexts {
public:
    PolishQtTexts();
    ~PolishQtTexts();
    PolishQtTexts(const PolishQtTexts&) = delete;
    PolishQtTexts& operator=(const PolishQtTexts&) = delete;

    bool installed() const { return m_installed; }

private:
    QTranslator m_translator;
    bool m_installed = false;
};

}  // namespace tallyport
