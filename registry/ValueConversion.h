#pragma once

#include "registry/RegistryValue.h"

#include <optional>

namespace tallyport {

// A value stored under one type letter read as another, by the registry's fixed table (numbers,
// booleans and texts convert among each other where no information is lost; dates only to their
// date text). Texts and floats use the default locale's number and date formats. Empty when the
// pair is not in the table or this value does not convert.
std::optional<RegistryValue> ConvertValue(const RegistryValue& value, QChar storedType,
                                          QChar requestedType);

}  // namespace tallyport
