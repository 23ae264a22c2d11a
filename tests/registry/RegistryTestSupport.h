#pragma once

#include "tests/common/TestDatabase.h"

#include <QLocale>
#include <QString>
#include <QVariant>

namespace tallyport::test {

// The registry log of this test program: every program's logs go to its own scratch folder (set
// up before the first log line, through the machine settings file).
QString registryLogPath();

// The registry log lines written since construction.
class RegistryLogWatch {
public:
    RegistryLogWatch();
    QString newText() const;

private:
    qint64 m_start;
};

// Number and date texts in Polish, as on the stations, whatever this machine's locale is.
class ScopedPolishLocale {
public:
    ScopedPolishLocale() { QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland)); }
    ~ScopedPolishLocale() { QLocale::setDefault(QLocale::system()); }
};

// A fresh central schema on each engine, with plain SQL for looking behind the registry. The
// PostgreSQL database classifies characters as "C": names must match whatever the server's
// locale, and that is the locale where upper() helps least.
class RegistryEngineTest : public EngineTest {
protected:
    RegistryEngineTest() { m_characterClasses = CharacterClasses::C; }
    void SetUp() override;

    // The first column of the first row, or an invalid value when there is no row.
    QVariant selectValue(const QString& sql);
    qint64 rowCount();
    void execute(const QString& sql);
};

}  // namespace tallyport::test
