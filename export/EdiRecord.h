#pragma once

#include "export/EdiFields.h"
#include "support/Text.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

namespace tallyport {

// One record's comma-separated fields, appended as Windows-1250 bytes to the text of a section.
class EdiRecord {
public:
    explicit EdiRecord(QByteArray& out) : m_out(out) {}

    // A field already in the file's bytes: a constant ("0.00", "\"PL\"") or one encoded before.
    EdiRecord& bytes(QByteArrayView field) {
        next().append(field);
        return *this;
    }
    EdiRecord& empty() {
        next();
        return *this;
    }
    // In quotes as it stands, unlike tekst.
    EdiRecord& quoted(QStringView text) {
        appendWindows1250(next() += '"', text);
        m_out += '"';
        return *this;
    }
    EdiRecord& tekst(QStringView text, qsizetype maxLength) {
        appendPoleTekst(next(), text, maxLength);
        return *this;
    }
    EdiRecord& data(DateTime value) {
        appendPoleData(next(), value);
        return *this;
    }
    EdiRecord& kwota(Money amount) {
        appendPoleKwota(next(), amount);
        return *this;
    }
    EdiRecord& number(qint64 value) {
        appendNumber(next(), value);
        return *this;
    }
    EdiRecord& znaki(QStringView text, bool alphanumeric) {
        appendTylkoZnaki(next(), text, alphanumeric);
        return *this;
    }

private:
    QByteArray& next() {
        if (!m_first) {
            m_out += ',';
        }
        m_first = false;
        return m_out;
    }

    QByteArray& m_out;
    bool m_first = true;
};

}  // namespace tallyport
