#pragma once

#include "support/DateTime.h"

#include <QString>

namespace tallyport {

// The registry values the schema upgrade keeps, addressed like the registry facade from the
// root of the tree: a key path ("GLOBAL\Kontrahenci") and a value name. Reads give the default
// and writes false on any failure; nothing raises.
class UpgradeRegistry {
public:
    virtual ~UpgradeRegistry() = default;
    virtual int ReadInteger(const QString& path, const QString& ident, int defaultValue) = 0;
    virtual bool ValueExists(const QString& path, const QString& ident) = 0;
    virtual bool WriteInteger(const QString& path, const QString& ident, int value) = 0;
    virtual bool WriteDateTime(const QString& path, const QString& ident, DateTime value) = 0;
    virtual bool WriteString(const QString& path, const QString& ident, const QString& value) = 0;
    virtual bool DelValue(const QString& path, const QString& ident) = 0;
};

}  // namespace tallyport
