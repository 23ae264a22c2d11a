#pragma once

#include "upgrade/UpgradeStop.h"

#include <QString>
#include <QtGlobal>

namespace tallyport {

class TOraSession;
class UpgradeRegistry;

// The numbered column, index and rights changes that follow every schema version check. Each is
// safe to run again; the registry value "AlterDBVer" under "ORVEL" holds the number of the last
// change done, so a walk starts after it and one broken off resumes at the change that failed.
class TupgAlterTable {
public:
    static constexpr int kLastChange = 61;

    TupgAlterTable(TOraSession& session, UpgradeRegistry& registry,
                   StopRequested stopRequested = {});

    // Runs the changes after the stored number up to kLastChange, storing "AlterDBVer" and
    // "AlterDBVerData" after each one. An error that its change does not expect ends the walk:
    // false, with FErrorMessage() saying where and why. A requested stop raises UpgradeStopped
    // before the next change.
    bool AlterTables();
    const QString& FErrorMessage() const { return m_errorMessage; }

private:
    enum class Right { Grant, Withdraw };

    void applyChange(int number);
    // Runs the ALTER statement only when the table lacks the column; database errors ignored.
    void addColumn(const QString& table, const QString& column, const QString& alterStatement);
    void widenTextColumn(const QString& table, const QString& column, int length);
    void executeIgnoringOraErrors(const QString& statement);
    // "KodyKrajowUE" of the contractors' settings gives way to the list of every country.
    void replaceCountryCodes();
    // For every user and every role.
    void changeRightOfAll(int group, quint32 mask, Right change);

    TOraSession& m_session;
    UpgradeRegistry& m_registry;
    StopRequested m_stopRequested;
    QString m_errorMessage;
};

}  // namespace tallyport
