#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>

namespace tallyport {

// A log kept as one file per day: "RegAccessTimers.log" is written on 11 February 2026 into
// "RegAccessTimers2026-02-11.log" beside it. The first line of a day starts the day's file with
// a header and purges the files of older days.
class DayLogFile {
public:
    // `filePath` is the log's full path; `fileCount` the days to keep, never fewer than 21.
    DayLogFile(const QString& filePath, int fileCount);

    QString pathFor(QDate day) const;
    bool append(QStringView text, const QDateTime& now) const;

private:
    void purgeOldFiles(QDate today) const;

    QString m_directory;  // with its trailing separator
    QString m_baseName;
    QString m_extension;  // with its point
    int m_retainedDays;
};

}  // namespace tallyport
