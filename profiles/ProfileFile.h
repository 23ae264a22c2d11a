#pragma once

#include "profiles/ConnectionSettings.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace tallyport {

inline constexpr QStringView kProfileFileExtension = u".VantoraProfil";

// A profile name as it appears in file names and files: only digits, ASCII letters and the
// Polish letters other than Ś and ś are kept.
QString filteredProfileName(QStringView name);

// The twelve lines of a profile file, CR LF after each, in Windows-1250: the filtered name, user
// and alias in plain text for a human reader, then the scrambled values.
QByteArray profileFileContent(QStringView name, const TRecVantoraProfile& profile);

// Replaces the profile file at `path` whole, readable by its owner alone: the scrambling only
// hides the password from a glance. Raises Error with the system's reason.
void saveProfileFile(const QString& path, QStringView name, const TRecVantoraProfile& profile);

struct ProfileFileValues {
    QString name;  // the first line
    TRecVantoraProfile profile;
};

// Raises Error for a file too short to hold the scrambled values. A value whose check sum fails
// reads as empty.
ProfileFileValues parseProfileFile(QByteArrayView content);

}  // namespace tallyport
