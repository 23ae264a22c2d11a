/*
 * Adapts the main session to ExportDatabase; both the schema version query and the document source
 * use the session held by reference.
 */
#include "export/CentralExportDatabase.h"

#include "schema/TAppDBTools.h"
#include "source/TdmExport.h"

namespace tallyport {

Money CentralExportDatabase::schemaVersion() {
    return TAppDBTools::GetDBVersion(m_session);
}

std::unique_ptr<ExportSource> CentralExportDatabase::openSource() {
    return std::make_unique<TdmExport>(m_session);
}

}  // namespace tallyport
