#include "sql/ReadText.h"

#include "sql/SqlText.h"
#include "support/Error.h"

#include <algorithm>
#include <stdexcept>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

const QString kKeyParameter = u"Klucz"_s;

QString keyPlaceholders() {
    QStringList placeholders;
    placeholders.fill(u':' + kKeyParameter, static_cast<qsizetype>(kKeysPerRead));
    return placeholders.join(u", "_s);
}

}  // namespace

ReadText::ReadText(QStringView sql,
                   const std::function<std::optional<QString>(QStringView)>& macroText) {
    static const QString keys = keyPlaceholders();
    const QString expanded =
        sqltext::expandMacros(sql, [&macroText](QStringView name) -> std::optional<QString> {
            return name.compare(u"Klucze", Qt::CaseInsensitive) == 0 ? keys : macroText(name);
        });
    sqltext::PositionalStatement positional = sqltext::toPositional(expanded);
    m_text = std::move(positional.text);
    int nextKey = 0;
    for (const QString& name : positional.parameterOrder) {
        if (name.compare(u"pDataOd", Qt::CaseInsensitive) == 0) {
            m_placeholders.push_back(kFrom);
        } else if (name.compare(u"pDataDo", Qt::CaseInsensitive) == 0) {
            m_placeholders.push_back(kTo);
        } else if (name == kKeyParameter) {
            m_placeholders.push_back(nextKey++);
        } else {
            throw Error(u"Nieznany parametr odczytu :%1"_s.arg(name));
        }
    }
}

QString ReadText::numberedText() const {
    QString numbered;
    numbered.reserve(m_text.size() + static_cast<qsizetype>(m_placeholders.size()) * 4);
    std::size_t count = 0;
    for (const QChar c : m_text) {
        if (c == u'?') {
            numbered += u'$' + QString::number(++count);
        } else {
            numbered += c;
        }
    }
    if (count != m_placeholders.size()) {
        throw Error(u"Znak zapytania poza parametrami odczytu: %1"_s.arg(m_text));
    }
    return numbered;
}

void AskedArguments::requireRunOf(const ReadArguments& run) const {
    if (run.from != from || run.to != to || !std::ranges::equal(run.keys, keys)) {
        throw std::logic_error("a run must read the rows of the run asked ahead");
    }
}

std::variant<qint64, BoundDateTime> ReadText::value(const ReadArguments& arguments,
                                                    std::size_t index) const {
    const int placeholder = m_placeholders.at(index);
    if (placeholder == kFrom) {
        return BoundDateTime{arguments.from, WholeSecond::Up};
    }
    if (placeholder == kTo) {
        return BoundDateTime{arguments.to, WholeSecond::Down};
    }
    if (arguments.keys.empty() || arguments.keys.size() > kKeysPerRead) {
        throw Error(u"Odczyt według kluczy: %1 kluczy"_s.arg(arguments.keys.size()));
    }
    return arguments
        .keys[std::min(static_cast<std::size_t>(placeholder), arguments.keys.size() - 1)];
}

}  // namespace tallyport
