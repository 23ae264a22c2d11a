#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace tallyport {

// The names this program alone gives the files it keeps beside a file it writes:
// "<final name>.tallyport-<kind>-XXXXXX", six letters or digits. Only names of this shape are
// ever taken for the program's own, so a user's "1.epp.backup" never is.
struct MarkedFileName {
    QString finalName;  // the name of the file it stands beside, without a folder
    QString kind;       // what it is: "tmp", a file being written; "old", one moved aside
    QString token;      // ties together the names of one writer

    static std::optional<MarkedFileName> parse(QStringView name);
    static QString randomToken();

    QString toString() const;
};

}  // namespace tallyport
