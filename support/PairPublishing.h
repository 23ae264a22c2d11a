#pragma once

#include <QString>

#include <chrono>

namespace tallyport {

class AtomicFile;

// Publishes a file and its companion (an export and its summary) under the folder's lock
// (FolderLock) so that the names hold the earlier pair or the new one, never the file of one run
// beside the companion of another.
//
// Two renames cannot happen at once, so the publication leaves a trail that says how far it got.
// Both temporary files are named "<name>.tallyport-pair-T", then the earlier companion is moved
// aside to "<companion>.tallyport-old-T" (or "<companion>.tallyport-none-T" records that there
// was none), then the file and the companion are renamed into place and the mark is removed.
// A run killed on the way leaves the trail; the next publication into the folder, or
// finishInterruptedPublishing, reads it: while the file's temporary name is still there nothing
// was replaced and the earlier pair comes back, otherwise the new companion is put in place.
// Between the kill and that repair the file stands without a companion, never beside another
// one.
//
// The companion lies in the file's folder. `file` must have been written and synced; `companion`
// may be null when it could not be
// written: then no companion is left, rather than an earlier one describing another file. The
// companion is informative: failing to publish it leaves the published file standing without
// one. Throws Error when the file cannot be published; the earlier pair then stays.
void publishPair(AtomicFile& file, AtomicFile* companion, const QString& companionPath,
                 std::chrono::milliseconds lockWait);

// Repairs what a killed publication left in `folder`, under its lock; nothing to do costs one
// listing of the folder.
void finishInterruptedPublishing(const QString& folder, std::chrono::milliseconds lockWait);

}  // namespace tallyport
