#pragma once

#include "export/ExportDatabase.h"

namespace tallyport {

class TOraSession;

// The central database on the main session, as the export run reads it.
class CentralExportDatabase : public ExportDatabase {
public:
    explicit CentralExportDatabase(TOraSession& session) : m_session(session) {}

    Money schemaVersion() override;
    std::unique_ptr<ExportSource> openSource() override;

private:
    TOraSession& m_session;
};

}  // namespace tallyport
