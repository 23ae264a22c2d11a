#pragma once

#include "upgrade/UpgradeRegistry.h"

#include <QMap>
#include <QString>

namespace tallyport::test {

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
