/*
 * Loads Qt's Polish translation from Qt's translation folder and installs it. m_installed is true
 * only when both steps worked, so the destructor removes only a translator that was installed.
 */
#include "app/PolishQtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace tallyport {

using namespace Qt::StringLiterals;

PolishQtTexts::PolishQtTexts() {
    m_installed = m_translator.load(QLocale(QLocale::Polish, QLocale::Poland), u"qtbase"_s, u"_"_s,
                                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                  QCoreApplication::installTranslator(&m_translator);
}

PolishQtTexts::~PolishQtTexts() {
    if (m_installed) {
        QCoreApplication::removeTranslator(&m_translator);
    }
}

}  // namespace tallyport
