/*
 * Stands in for the upgrade's registry in tests. Three maps hold integers, dates and strings
 * apart, each keyed by path and ident joined with a backslash. Every write succeeds, and tests
 * read and seed the maps directly.
 */
#pragma once

#include "upgrade/UpgradeRegistry.h"

#include <QMap>
#include <QString>

namespace tallyport::test {

// The upgrade's registry values in memory, by "path\ident".
class MemoryUpgradeRegistry final : public UpgradeRegistry {
public:
    // Looks only at integers, so a date or string stored under the same name still yields
    // defaultValue.
    int ReadInteger(const QString& path, const QString& ident, int defaultValue) override {
        return integers.value(path + u'\\' + ident, defaultValue);
    }
    bool ValueExists(const QString& path, const QString& ident) override {
        const QString name = path + u'\\' + ident;
        // A name held in any of the three maps counts as existing.
        return integers.contains(name) || dates.contains(name) || strings.contains(name);
    }
    // Writes into one map only; a same-named date or string is left in place.
    bool WriteInteger(const QString& path, const QString& ident, int value) override {
        integers.insert(path + u'\\' + ident, value);
        return true;
    }
    bool WriteDateTime(const QString& path, const QString& ident, DateTime value) override {
        dates.insert(path + u'\\' + ident, value);
        return true;
    }
    bool WriteString(const QString& path, const QString& ident, const QString& value) override {
        strings.insert(path + u'\\' + ident, value);
        return true;
    }
    bool DelValue(const QString& path, const QString& ident) override {
        const QString name = path + u'\\' + ident;
        // Removes the name from all three maps and reports true if at least one of them held it.
        return integers.remove(name) + dates.remove(name) + strings.remove(name) > 0;
    }

    // Public so tests can seed values before a walk and inspect them afterwards.
    QMap<QString, int> integers;
    QMap<QString, DateTime> dates;
    QMap<QString, QString> strings;
};

}  // namespace tallyport::test
