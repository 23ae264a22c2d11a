#pragma once

#include <QString>

namespace tallyport {

class TOraSession;

// The step module of one schema upgrade step: the work that follows the upgrade server's
// commands of the step. Its script comes from the upgrade folder, named after the module
// ("dm_2127_2128.sql" for step 128); a failing statement is appended with its error to the
// module's log ("dm_2127_2128.log" in the log folder) and the script goes on. A few steps check
// or add something before their script.
class TdmUpgStep {
public:
    // Steps 51, 52, 53, 62, 64, 71, 72, 74 to 76 and 81 to 128 have a module.
    static bool HasModule(int step);

    TdmUpgStep(int step, TOraSession& session, QString scriptFolder, QString logFolder);

    // False when a statement of the script failed with an error the step does not tolerate,
    // or the script could not be run at all. Database errors of the work before the script
    // reach the caller.
    bool MakeUpgrade();
    // "2127_2128" for step 128.
    QString Suffix() const;
    QString LogFilePath() const;

private:
    enum class Errors { Counted, Ignored };

    void addVatRate256();
    void createTableWithoutColumn(const QString& table, const QString& column);
    void runScript(const QString& fileStem, Errors errors);
    bool tolerates(int oraErrorNumber) const;

    int m_step;
    TOraSession& m_session;
    QString m_scriptFolder;
    QString m_logFolder;
    bool m_isError = false;
};

}  // namespace tallyport
