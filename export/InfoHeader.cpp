#include "export/InfoHeader.h"

#include "export/EdiFields.h"
#include "support/Text.h"

namespace tallyport {

QByteArray NaglowekInfo(const HeaderKeys& keys, DateTime dataOd, DateTime dataDo,
                        DateTime exportDate) {
    // `info` is ready-made EDI++ text ending with a comma: it is written as it stands.
    QByteArray block = "[INFO]\r\n\"";
    appendWindows1250(block, keys.infoVersion);
    block += "\",";
    appendWindows1250(block, keys.info);
    appendPoleData(block, dataOd);
    block += ',';
    appendPoleData(block, dataDo);
    block += ",\"Administrator\",";
    appendPoleData(block, exportDate);
    block += ",\"Polska\",\"PL\",,0\r\n\r\n";
    return block;
}

}  // namespace tallyport
