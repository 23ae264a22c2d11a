/*
 * Builds the SQL text for registry lookups: a self-join of REJESTR with one alias per path
 * element, selecting the eleven lookup columns of the last element.
 */
#include "registry/RegistryLookupStatement.h"

#include <QStringList>

#include <array>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

constexpr std::array<QLatin1StringView, kLookupColumnCount> kColumns{
    "ID"_L1,    "SECURITYLEVEL"_L1, "PARENTKEYID"_L1, "KEYTYPE"_L1, "NAME"_L1,  "DATATYPE"_L1,
    "DATAI"_L1, "DATAF"_L1,         "DATAD"_L1,       "DATAS"_L1,   "DATAL"_L1,
};

QString alias(int index) {
    return u"R_%1"_s.arg(index);
}

QString columnList(const QString& prefix) {
    QStringList columns;
    for (const QLatin1StringView column : kColumns) {
        columns.append(prefix + column);
    }
    return columns.join(u", "_s);
}

QString kindClause(const QString& elementAlias, bool isLast, EntryKind lastKind) {
    // Every element above the last must be a key; the last is restricted by lastKind, and Any adds
    // no condition.
    if (!isLast || lastKind == EntryKind::Key) {
        return elementAlias + u".KEYTYPE = 'K' AND "_s;
    }
    return lastKind == EntryKind::Value ? elementAlias + u".KEYTYPE = 'V' AND "_s : QString();
}

}  // namespace

QString lookupNameParameter(int index) {
    return u"NAME%1"_s.arg(index);
}

QString lookupStatement(int depth, EntryKind lastKind) {
    QStringList tables;
    QStringList conditions;
    // Built from the deepest element up: for depth 2 the tables are "REJESTR R_1, REJESTR R_0",
    // with R_1 under R_0.ID and R_0 under parent 0.
    for (int i = depth - 1; i >= 0; --i) {
        const QString elementAlias = alias(i);
        const QString parent = i == 0 ? u"0"_s : alias(i - 1) + u".ID"_s;
        tables.append(u"REJESTR "_s + elementAlias);
        conditions.append(u"Upper(%1.NAME) = Upper(:%2) AND %3%1.PARENTKEYID = %4"_s.arg(
            elementAlias, lookupNameParameter(i),
            kindClause(elementAlias, i == depth - 1, lastKind), parent));
    }
    // Only the deepest alias's columns are selected, e.g. "R_1.ID, R_1.SECURITYLEVEL, …" for depth
    // 2.
    return u"SELECT "_s + columnList(alias(depth - 1) + u'.') + u" FROM "_s + tables.join(u", "_s) +
           u" WHERE "_s + conditions.join(u" AND "_s);
}

QString lookupByIdStatement() {
    return u"SELECT "_s + columnList(QString()) + u" FROM REJESTR WHERE ID = :ID"_s;
}

}  // namespace tallyport
