#include "export/ExportFile.h"

#include "support/Error.h"
#include "support/Text.h"

#include <QDir>

namespace tallyport {

using namespace Qt::StringLiterals;

ExportFile::ExportFile(const QString& path) : m_file(path) {
    // Never write in place: a failed run must not leave half a file under the final name.
    m_file.setDirectWriteFallback(false);
    if (!m_file.open(QIODevice::WriteOnly)) {
        fail(u"Nie można utworzyć pliku");
    }
}

void ExportFile::append(QStringView block) {
    const QByteArray bytes = toWindows1250(block);
    if (m_file.write(bytes) != bytes.size()) {
        fail(u"Błąd zapisu pliku");
    }
}

void ExportFile::commit() {
    if (!m_file.commit()) {
        fail(u"Błąd zapisu pliku");
    }
}

void ExportFile::fail(QStringView what) {
    const QString reason = m_file.errorString();
    m_file.cancelWriting();
    throw Error(u"%1 \"%2\": %3"_s.arg(what, QDir::toNativeSeparators(m_file.fileName()), reason));
}

}  // namespace tallyport
