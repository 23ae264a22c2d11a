#include "config/HeaderKeys.h"

#include "config/SettingsKeys.h"

namespace tallyport {

HeaderKeys prepareHeaderKeys(const IniFile& ini) {
    using namespace settings;
    if (!ini.keyExists(kNaglowek, kInfo)) {
        ini.writeString(kNaglowek, kInfo, kDefaultInfo);
    }
    if (!ini.keyExists(kNaglowek, kInfoVersion)) {
        ini.writeString(kNaglowek, kInfoVersion, kDefaultInfoVersion);
    }

    // Files of older versions kept the quoted version ("1.05", seven characters with the comma)
    // at the start of `info`; it now lives in `infoVersion`.
    QString info = ini.readString(kNaglowek, kInfo, kDefaultInfo.toString());
    if (info.startsWith(u"\"1.0")) {
        if (info.contains(u',')) {
            info.remove(0, 7);
        }
        ini.writeString(kNaglowek, kInfo, info);
    }
    return {info, ini.readString(kNaglowek, kInfoVersion, QString())};
}

}  // namespace tallyport
