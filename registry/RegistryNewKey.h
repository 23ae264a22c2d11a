#pragma once

#include <QString>

#include <optional>

namespace tallyport {

class TOraSession;

// How a new REJESTR row gets its ID. The database assigns it, by whatever the head office set up
// for that (a trigger, the column's own default), which lies outside this program: the insert
// leaves ID out where the column is filled by the database, and passes 0 otherwise, as the
// office program does. Only where the administrator names a sequence in the machine-wide
// settings is the key taken from it before the insert. Whatever the insert passed, the row's
// real ID is read back afterwards (see TdmAccRejestr), since a trigger may overwrite any key.
class RegistryNewKey {
public:
    // Where the machine-wide settings name the sequence.
    static constexpr QStringView kSettingsKey = u"\\Software\\Orvel\\Vantora\\Tallyport";
    static constexpr QStringView kSequenceName = u"RejestrSequence";

    // Forgets what it learnt of the previous session's table.
    void SetSession(TOraSession* session);

    // The value the insert passes as ID, or nothing when the insert leaves ID to the column.
    // Raises when the named sequence is no valid name, does not exist on this database, or
    // cannot be read.
    std::optional<qint64> insertedValue();

    // How a new row would get its ID, in a sentence for the administrator, found without
    // writing or drawing one. Raises as insertedValue does for a named sequence that is no
    // valid name or does not exist.
    QString describe();

private:
    QString namedSequence() const;
    bool columnFilledByDatabase();

    TOraSession* m_session = nullptr;
    std::optional<bool> m_columnFilled;
};

}  // namespace tallyport
