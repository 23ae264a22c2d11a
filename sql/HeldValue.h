#pragma once

#include "sql/TOraValue.h"

namespace tallyport {

// A value read from a query and held apart from it, read with the access layer's conversions.
class HeldValue final : public TOraValue {
public:
    explicit HeldValue(QVariant value) : m_value(std::move(value)) {}
    QVariant Value() const override { return m_value; }

protected:
    void Assign(const QVariant& value) override { m_value = value; }

private:
    QVariant m_value;
};

}  // namespace tallyport
