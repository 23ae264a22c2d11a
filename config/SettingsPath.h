#pragma once

#include <QCoreApplication>
#include <QString>

namespace tallyport {

// The configuration file beside the program: its path with the extension replaced by ".ini"
// ("tallyport" and "tallyport.exe" both give "tallyport.ini").
QString settingsPathFor(const QString& programFile = QCoreApplication::applicationFilePath());

}  // namespace tallyport
