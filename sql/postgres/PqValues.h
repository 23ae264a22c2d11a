#pragma once

#include <QByteArray>
#include <QVariant>

#include <span>
#include <vector>

struct pg_result;

namespace tallyport {

// A statement's values as libpq takes them: text in the form the server compares (amounts
// exactly, date-times as "yyyy-MM-dd HH:mm:ss.zzz"), bytes in binary, null as no value. The
// server infers each parameter's type from the statement.
class PqParameters {
public:
    explicit PqParameters(std::span<const QVariant> values);
    PqParameters(const PqParameters&) = delete;
    PqParameters& operator=(const PqParameters&) = delete;

    int count() const { return static_cast<int>(m_values.size()); }
    const char* const* values() const { return m_values.data(); }
    const int* lengths() const { return m_lengths.data(); }
    const int* formats() const { return m_formats.data(); }

private:
    std::vector<QByteArray> m_texts;
    std::vector<const char*> m_values;
    std::vector<int> m_lengths;
    std::vector<int> m_formats;
};

// A value of a text result by its column's type: whole numbers as qint64, numeric as its exact
// text, floats as double, booleans as bool, dates as QDate, timestamps without a zone as
// QDateTime with the clock reading the server printed, bytea as bytes, everything else as text.
QVariant pqValue(const pg_result* result, int row, int column);

}  // namespace tallyport
