#include "support/IniTextFile.h"

#include "support/AtomicFile.h"
#include "support/Error.h"
#include "support/Text.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tallyport {

namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

bool hasNonAscii(QByteArrayView bytes) {
    return std::any_of(bytes.begin(), bytes.end(),
                       [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; });
}

constexpr qint64 kChunkSize = 64 * 1024;

QString tooLarge() {
    return u"jest za duży na plik ustawień (więcej niż %1 bajtów)"_s.arg(IniTextFile::kMaxSize);
}

[[noreturn]] void refuse(const QString& path, const QString& why) {
    throw Error(u"Plik \"%1\" %2"_s.arg(QDir::toNativeSeparators(path), why));
}

// The whole file, or nothing when it does not exist. Opened without blocking and checked before
// it is read: a pipe would hang the program and a device would never end.
std::optional<QByteArray> readRegularFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return std::nullopt;
        }
        refuse(path, u"nie daje się odczytać: "_s + qt_error_string(errno));
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        refuse(path, u"nie daje się odczytać: "_s + file.errorString());
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        refuse(path, u"nie jest zwykłym plikiem"_s);
    }
    if (status.st_size > IniTextFile::kMaxSize) {
        refuse(path, tooLarge());
    }
    // The size the file had when opened, then whatever it has grown by since, within the limit.
    QByteArray bytes = file.read(status.st_size);
    for (;;) {
        const QByteArray more = file.read(kChunkSize);
        if (more.isEmpty()) {
            break;
        }
        bytes += more;
        if (bytes.size() > IniTextFile::kMaxSize) {
            refuse(path, tooLarge());
        }
    }
    if (file.error() != QFileDevice::NoError) {
        refuse(path, u"nie daje się odczytać: "_s + file.errorString());
    }
    return bytes;
}

}  // namespace

IniTextFile::IniTextFile(QString path, IniRules rules, IniCodePage codePage)
    : m_path(std::move(path)), m_rules(rules), m_codePage(codePage) {}

IniDocument IniTextFile::load() {
    m_encoding = Encoding::Windows1250;
    const std::optional<QByteArray> bytes = readRegularFile(m_path);
    if (!bytes) {
        return IniDocument(m_rules);
    }
    if (m_codePage == IniCodePage::Detect) {
        if (bytes->startsWith(kUtf8Bom)) {
            m_encoding = Encoding::Utf8WithBom;
            return IniDocument::parse(QString::fromUtf8(QByteArrayView(*bytes).sliced(3)), m_rules);
        }
        if (hasNonAscii(*bytes)) {
            QStringDecoder utf8(QStringDecoder::Utf8);
            const QString text = utf8(*bytes);
            if (!utf8.hasError()) {
                m_encoding = Encoding::Utf8;
                return IniDocument::parse(text, m_rules);
            }
        }
    }
    return IniDocument::parse(fromWindows1250(*bytes), m_rules);
}

void IniTextFile::save(const IniDocument& document) {
    const QString text = document.toText();
    if (m_encoding == Encoding::Windows1250) {
        const QByteArray bytes = toWindows1250(text);
        if (m_codePage == IniCodePage::Windows1250 || fromWindows1250(bytes) == text) {
            AtomicFile::save(m_path, bytes);
            return;
        }
        m_encoding = Encoding::Utf8WithBom;
    }
    const QByteArray bom = m_encoding == Encoding::Utf8WithBom ? kUtf8Bom : "";
    AtomicFile::save(m_path, bom + text.toUtf8());
}

}  // namespace tallyport
