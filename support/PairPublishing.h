#pragma once

#include <QString>

namespace tallyport {

class AtomicFile;

// Publishes a file and its companion (an export and its summary, in one folder) so that their
// names never hold the file of one run beside the companion of another. Two renames cannot happen
// at once; with the folder's lock (FolderLock) held around every call, this order needs no repair
// of its own:
//
//   1. the temporary files are named "<name>.tallyport-tmp-T", T new for the publication;
//   2. the earlier companion is moved aside to "<companion>.tallyport-old-T";
//   3. the file replaces the earlier file;
//   4. the companion is put in;
//   5. the earlier companion is removed.
//
// A failure up to step 3 throws Error and leaves the earlier pair as it was: a companion already
// moved aside is put back. A failure at step 4 leaves the new file without a companion and throws
// too. A kill leaves either the earlier file with its companion moved aside (the file's temporary
// name of step 1 still standing) or the new file without a companion: finishInterruptedPair,
// called before either name is written again, puts the earlier companion back or removes it.
//
// Both files must have been written and synced. A folder at the companion's name is the user's:
// it is never moved, and the publication fails.
void publishPair(AtomicFile& file, AtomicFile& companion);

// Whether a killed publication left the companion at `companionPath` moved aside: one listing of
// its folder.
bool hasInterruptedPair(const QString& companionPath);

// Puts the companion a killed publication moved aside back beside the earlier file, or removes
// it when the file was replaced. The caller holds the folder's lock. No name but the pair's own
// is touched.
void finishInterruptedPair(const QString& filePath, const QString& companionPath);

}  // namespace tallyport
