/*
 * Publishes a file and its companion through a fixed order of renames, and repairs what a killed
 * publication left behind. Publication and repair find the moved-aside companion by the same
 * marked name: kind "old", the companion's file name, and the publication's token. The one token
 * publishPair draws therefore ties the temporary names to the set-aside name. setAsideTokens lists
 * the folder to recover those tokens for hasInterruptedPair and finishInterruptedPair. Failures
 * throw Error with a Polish message that names the file and the system error.
 */
#include "support/PairPublishing.h"

#include "support/AtomicFile.h"
#include "support/Error.h"
#include "support/MarkedFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tallyport {

namespace {

// The earlier companion, moved aside.
constexpr QStringView kSetAsideKind = u"old";

QByteArray encodedPath(const QString& path) {
    return QFile::encodeName(path);
}

bool exists(const QString& path) {
    struct stat status {};
    // lstat does not follow links, so a dangling symbolic link counts as existing.
    return ::lstat(encodedPath(path).constData(), &status) == 0;
}

QString setAsidePath(const QString& companionPath, const QString& token) {
    const QFileInfo info(companionPath);
    return info.dir().filePath(
        MarkedFileName{info.fileName(), kSetAsideKind.toString(), token}.toString());
}

// The tokens of the publications that moved this companion aside.
QStringList setAsideTokens(const QString& companionPath) {
    const QFileInfo info(companionPath);
    QStringList tokens;
    // Hidden lists names that begin with a point; System adds entries such as sockets and broken
    // links, which Files alone leaves out.
    for (const QString& name : info.dir().entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const auto marked = MarkedFileName::parse(name);
        if (marked && marked->kind == kSetAsideKind && marked->finalName == info.fileName()) {
            tokens << marked->token;
        }
    }
    return tokens;
}

Error writeError(const QString& path, int error) {
    return Error(u"Błąd zapisu pliku \"%1\": %2"_s.arg(QDir::toNativeSeparators(path),
                                                       qt_error_string(error)));
}

// Moves the earlier companion aside; false when there is none.
bool setAside(const QString& companionPath, const QString& setAsidePath) {
    struct stat status {};
    // lstat is used so that a symbolic link at the companion's name is itself moved aside, not the
    // file it points to.
    if (::lstat(encodedPath(companionPath).constData(), &status) != 0) {
        // No earlier companion means there is nothing to move aside and nothing to put back later.
        if (errno == ENOENT) {
            return false;
        }
        throw writeError(companionPath, errno);
    }
    if (S_ISDIR(status.st_mode)) {
        throw writeError(companionPath, EISDIR);
    }
    if (::rename(encodedPath(companionPath).constData(), encodedPath(setAsidePath).constData()) !=
        0) {
        throw writeError(companionPath, errno);
    }
    return true;
}

}  // namespace

void publishPair(AtomicFile& file, AtomicFile& companion) {
    const QString token = MarkedFileName::randomToken();
    // Both temporary names take the one token, so repair can match the file's temporary name to
    // the set-aside companion.
    for (AtomicFile* named : {&file, &companion}) {
        if (!named->nameTemporary(token)) {
            throw Error(named->errorString());
        }
    }
    const QString companionPath = companion.fileName();
    const QString aside = setAsidePath(companionPath, token);
    const bool earlierSetAside = setAside(companionPath, aside);
    // The folder is synced after the move aside and before the file is committed, keeping step 2
    // ahead of step 3.
    AtomicFile::syncFolder(QFileInfo(companionPath).absolutePath());
    if (!file.commit()) {
        // The file was not replaced, so the earlier companion goes back beside it.
        if (earlierSetAside) {
            ::rename(encodedPath(aside).constData(), encodedPath(companionPath).constData());
        }
        throw Error(file.errorString());
    }
    const bool companionPublished = companion.commit();
    // The new file already stands, so the earlier companion no longer matches it and is removed
    // even when the new companion failed.
    if (earlierSetAside) {
        ::unlink(encodedPath(aside).constData());
    }
    if (!companionPublished) {
        throw Error(companion.errorString());
    }
}

bool hasInterruptedPair(const QString& companionPath) {
    return !setAsideTokens(companionPath).isEmpty();
}

void finishInterruptedPair(const QString& filePath, const QString& companionPath) {
    for (const QString& token : setAsideTokens(companionPath)) {
        const QByteArray aside = encodedPath(setAsidePath(companionPath, token));
        // The file's temporary name of that publication still stands: the file was not replaced.
        if (exists(AtomicFile::temporaryPath(filePath, token)) && !exists(companionPath)) {
            ::rename(aside.constData(), encodedPath(companionPath).constData());
        } else {
            ::unlink(aside.constData());
        }
    }
    // The folder is synced once, after all the renames and removals.
    AtomicFile::syncFolder(QFileInfo(companionPath).absolutePath());
}

}  // namespace tallyport
