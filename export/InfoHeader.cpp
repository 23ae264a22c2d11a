#include "export/InfoHeader.h"

#include "export/EdiFields.h"

namespace tallyport {

using namespace Qt::StringLiterals;

QString NaglowekInfo(const HeaderKeys& keys, DateTime dataOd, DateTime dataDo,
                     DateTime exportDate) {
    // `info` is ready-made EDI++ text ending with a comma: it is written as it stands.
    const QString record = u'"' + keys.infoVersion + u"\","_s + keys.info + PoleData(dataOd) +
                           u',' + PoleData(dataDo) + u",\"Administrator\","_s +
                           PoleData(exportDate) + u",\"Polska\",\"PL\",,0"_s;
    return u"[INFO]\r\n"_s + record + u"\r\n\r\n"_s;
}

}  // namespace tallyport
