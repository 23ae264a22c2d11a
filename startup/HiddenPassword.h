#pragma once

#include <QString>

namespace tallyport {

// `text` with every occurrence of the password replaced by asterisks, so that an engine's message
// or a connect string ("user/password@alias") can be logged and shown. An empty password leaves
// the text as it is.
QString withPasswordHidden(const QString& text, const QString& password);

}  // namespace tallyport
