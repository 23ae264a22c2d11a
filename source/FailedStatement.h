#pragma once

#include <QString>
#include <QStringView>

#include <utility>

namespace tallyport {

// The name of the first of the export's statements whose use ended in an exception, for a
// report that names the statement beside the driver's message (the check). The exception goes
// on as it was: the export's own messages stay the same.
class FailedStatement {
public:
    template <typename Use>
    decltype(auto) note(QStringView statement, Use&& use) {
        try {
            return std::forward<Use>(use)();
        } catch (...) {
            if (m_name.isEmpty()) {
                m_name = statement.toString();
            }
            throw;
        }
    }

    const QString& name() const { return m_name; }

private:
    QString m_name;
};

}  // namespace tallyport
