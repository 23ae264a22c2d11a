#pragma once

#include "schema/UpgradeRegistry.h"

#include <QMap>
#include <QString>

namespace tallyport {
class TOraSession;
}

namespace tallyport::test {

// Makes every later update of the table's row with this ID fail, as a row that cannot be
// written would.
void refuseUpdatesOfRow(TOraSession& session, const QString& table, int id);

// The upgrade's registry values in memory, by "path\ident".
class MemoryUpgradeRegistry final : public UpgradeRegistry {
public:
    int ReadInteger(const QString& path, const QString& ident, int defaultValue) override {
        return integers.value(path + u'\\' + ident, defaultValue);
    }
    bool WriteInteger(const QString& path, const QString& ident, int value) override {
        integers.insert(path + u'\\' + ident, value);
        return true;
    }
    bool WriteDateTime(const QString& path, const QString& ident, DateTime value) override {
        dates.insert(path + u'\\' + ident, value);
        return true;
    }

    QMap<QString, int> integers;
    QMap<QString, DateTime> dates;
};

}  // namespace tallyport::test
