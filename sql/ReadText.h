#pragma once

#include "sql/TOraValue.h"
#include "support/DateTime.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace tallyport {

// Keys a statement's key list holds: Oracle takes at most a thousand expressions in an IN list.
inline constexpr std::size_t kKeysPerRead = 1000;

// What a read statement runs with: the period (:pDataOd, :pDataDo) and the keys of its key
// list (the macro &Klucze). Fewer keys than the list holds repeat the last one, which changes
// nothing in an IN list and keeps one prepared statement for every chunk.
struct ReadArguments {
    DateTime from;
    DateTime to;
    std::span<const qint64> keys;
};

// A run's arguments kept while the run is asked ahead (RowReader::ask), for the run that reads
// it, which must give the same.
struct AskedArguments {
    explicit AskedArguments(const ReadArguments& arguments)
        : from(arguments.from),
          to(arguments.to),
          keys(arguments.keys.begin(), arguments.keys.end()) {}

    ReadArguments arguments() const { return {from, to, keys}; }
    // Throws std::logic_error unless `run` are the arguments asked.
    void requireRunOf(const ReadArguments& run) const;

    DateTime from;
    DateTime to;
    std::vector<qint64> keys;
};

// A read statement's text for positional binding, each "?" with the argument it takes.
class ReadText {
public:
    // `sql` with its macros given by `macroText`, and &Klucze as kKeysPerRead placeholders.
    // Throws Error for a parameter other than :pDataOd and :pDataDo.
    ReadText(QStringView sql, const std::function<std::optional<QString>(QStringView)>& macroText);

    const QString& text() const { return m_text; }
    // The text with "$1", "$2", ... for its placeholders, as a server prepares it; throws Error
    // when the text holds a question mark of its own.
    QString numberedText() const;
    std::size_t placeholderCount() const { return m_placeholders.size(); }
    // The value of the placeholder at `index`, a period's start taken up and its end cut to a
    // whole second where the database keeps no fraction; throws Error for a key list without
    // keys.
    std::variant<qint64, BoundDateTime> value(const ReadArguments& arguments,
                                              std::size_t index) const;

private:
    static constexpr int kFrom = -1;
    static constexpr int kTo = -2;

    QString m_text;
    std::vector<int> m_placeholders;  // kFrom, kTo, or the position in the key list
};

}  // namespace tallyport
