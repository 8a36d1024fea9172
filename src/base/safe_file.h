// Whole-file reading, and writing that never leaves a half-written file behind.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/status.h"

namespace elq {

// A failure's message is a sentence for the user naming the path and the system's reason.

// Reads every byte of the file at path into bytes (replacing its contents).
Status ReadFileBytes(const std::string& path, std::string& bytes);

// Reads at most count bytes from the start of the file at path into bytes, so that a file can
// be told by its first bytes without reading it whole.
Status ReadFileStart(const std::string& path, size_t count, std::string& bytes);

// Writes bytes to path: they go to a new temporary file in the target's folder, which is flushed
// to disk and then renamed over path. On any failure the temporary file is removed and a file
// that was at path stays exactly as it was. A replaced file's permission bits are kept; a new
// file gets the usual ones (0666 less the umask). A symbolic link at path is followed, so the
// file it names is replaced and the link stays. A read-only file (no write permission for
// anyone, or none for this user) is not replaced: that fails with the reason.
//
// The temporary file is named ".NAME.tmpPID-N" (NAME the target's file name, PID this
// process). The first write into a folder in a process removes the stale temporaries of
// that naming there: those whose process no longer runs, and those of the older naming
// ".NAME.tmpN" not modified for kStaleTemporaryMinutes. Nothing else in the folder is touched.
Status WriteFileSafely(const std::string& path, std::string_view bytes);

constexpr int kStaleTemporaryMinutes = 10;

// Removes the temporary files of the writes in progress, so that a process ended by a signal
// leaves none behind. Async-signal-safe; may be called from any thread.
void RemoveUnfinishedTemporaries();

// Makes the folders that path's folder part names, where they do not exist yet (mode 0777 less
// the umask). Fails when one cannot be made or a part is not a folder.
Status CreateFoldersFor(const std::string& path);

}  // namespace elq
