#include "support/DayLogFile.h"

#include "support/LogFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tallyport {

namespace {

// No day file younger than this is ever purged, whatever count the caller asks for.
constexpr int kMinimumRetainedDays = 21;
// How many days beyond the retention one purge looks at; older files are left alone.
constexpr int kPurgedDays = 31;

QString dayHeader(QDate today) {
    return today.toString(u"dd-MM-yyyy") + kLogLineEnd + QString(50, u'-') + kLogLineEnd;
}

// "14: 5: 3. 42 text": fields padded with blanks, not zeros.
QString dayLine(const QTime& time, QStringView text) {
    return u"%1:%2:%3.%4 "_s.arg(time.hour(), 2)
               .arg(time.minute(), 2)
               .arg(time.second(), 2)
               .arg(time.msec(), 3) +
           text.toString() + kLogLineEnd;
}

}  // namespace

DayLogFile::DayLogFile(const QString& filePath, int fileCount)
    : m_retainedDays(std::max(fileCount, kMinimumRetainedDays)) {
    const qsizetype nameStart =
        std::max(filePath.lastIndexOf(u'\\'), filePath.lastIndexOf(u'/')) + 1;
    m_directory = filePath.first(nameStart);
    const QString fileName = filePath.sliced(nameStart);
    const qsizetype point = fileName.lastIndexOf(u'.');
    m_baseName = point < 0 ? fileName : fileName.first(point);
    m_extension = point < 0 ? QString() : fileName.sliced(point);
}

QString DayLogFile::pathFor(QDate day) const {
    return m_directory + m_baseName + day.toString(u"yyyy-MM-dd") + m_extension;
}

bool DayLogFile::append(QStringView text, const QDateTime& now) const {
    const QString path = pathFor(now.date());
    QString lines;
    if (!QFileInfo::exists(path)) {
        purgeOldFiles(now.date());
        lines = dayHeader(now.date());
    }
    lines += dayLine(now.time(), text);
    return appendToLogFile(path, lines);
}

void DayLogFile::purgeOldFiles(QDate today) const {
    for (int i = 0; i < kPurgedDays; ++i) {
        QFile::remove(pathFor(today.addDays(-(m_retainedDays + i))));
    }
}

}  // namespace tallyport
