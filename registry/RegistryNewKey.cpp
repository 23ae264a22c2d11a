/*
 * Decides how a new REJESTR row gets its ID: from an administrator-named sequence read before the
 * insert, from the database when the ID column is filled there, or as 0 otherwise. The sequence
 * name is read from the machine-wide settings on each call. The column check is asked once per
 * session and kept until SetSession.
 */
#include "registry/RegistryNewKey.h"

#include "sql/DatabaseDialect.h"
#include "sql/access/Catalog.h"
#include "sql/access/TOraQuery.h"
#include "sql/access/TOraSession.h"
#include "support/Error.h"
#include "support/MachineSettings.h"
#include "support/Text.h"

#include <QRegularExpression>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

// The name goes into the statement's text, so nothing but a plain (optionally schema-qualified)
// identifier is accepted.
bool isSequenceName(const QString& name) {
    // At most 128 characters per part, each part starting with a letter, e.g. "APP.REJ_SEQ" passes
    // and "REJ SEQ" fails.
    static const QRegularExpression identifier(
        u"^([A-Za-z][A-Za-z0-9_$#]{0,127}\\.)?[A-Za-z][A-Za-z0-9_$#]{0,127}$"_s);
    return identifier.match(name).hasMatch();
}

}  // namespace

void RegistryNewKey::SetSession(TOraSession* session) {
    m_session = session;
    // The kept answer about the ID column belonged to the old session's database, so it is asked
    // again.
    m_columnFilled.reset();
}

// The sequence the administrator named, checked to be a plain name; empty when none is named.
QString RegistryNewKey::namedSequence() const {
    const QString sequence =
        trimmedText(MachineSettings().readString(kSettingsKey, kSequenceName).value_or(QString()));
    if (!sequence.isEmpty() && !isSequenceName(sequence)) {
        throw Error(u"Niepoprawna nazwa sekwencji %1: %2"_s.arg(kSequenceName, sequence));
    }
    return sequence;
}

std::optional<qint64> RegistryNewKey::insertedValue() {
    const QString sequence = namedSequence();
    if (sequence.isEmpty()) {
        // Without a sequence, nothing is passed when the column fills the ID itself; otherwise 0
        // is passed.
        return columnFilledByDatabase() ? std::nullopt : std::optional<qint64>(0);
    }
    const QString statement = m_session->Dialect().sequenceValueStatement(sequence);
    // The dialect gives an empty statement where its database has no sequences.
    if (statement.isEmpty()) {
        throw Error(u"Baza danych %1 nie ma sekwencji (%2: %3)"_s.arg(m_session->Dialect().name(),
                                                                      kSequenceName, sequence));
    }
    TOraQuery next(m_session);
    next.SetSQL(statement);
    next.Open();
    return next.FieldByName(u"ID"_s).AsInteger();
}

QString RegistryNewKey::describe() {
    const QString sequence = namedSequence();
    if (!sequence.isEmpty()) {
        // The catalog is searched for the unqualified name, upper-cased, e.g. "app.rej_seq" looks
        // for REJ_SEQ.
        const QString name = sequence.section(u'.', -1).toUpper();
        if (!userObjectNames(*m_session, u"SEQUENCE"_s).contains(name)) {
            throw Error(
                u"Sekwencja %1 (%2) nie istnieje w schemacie"_s.arg(sequence, kSequenceName));
        }
        return u"z sekwencji %1 (%2)"_s.arg(sequence, kSequenceName);
    }
    if (columnFilledByDatabase()) {
        return u"nadaje baza (kolumna ID ma wartość domyślną)"_s;
    }
    return u"wiersz wstawiany z ID 0: klucz nadaje wyzwalacz tabeli REJESTR, jeśli baza go ma"_s;
}

bool RegistryNewKey::columnFilledByDatabase() {
    if (!m_columnFilled) {
        TOraQuery column(m_session);
        column.SetReadOnly(true);
        column.SetSQL(m_session->Dialect().columnFilledByDatabaseStatement());
        column.ParamByName(u"table_name"_s).SetAsString(u"REJESTR"_s);
        column.ParamByName(u"column_name"_s).SetAsString(u"ID"_s);
        column.Open();
        // Any row from the dialect's statement means the column is filled by the database.
        m_columnFilled = !column.IsEmpty();
    }
    return *m_columnFilled;
}

}  // namespace tallyport
