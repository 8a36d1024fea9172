/*
 * Tests FileProgress. On a terminal it rewrites one status line in place, cut to the given width,
 * skips an update that changes nothing, and clears the line only once. When the output is not a
 * terminal it writes nothing.
 */
#include "app/file_progress.h"

#include <gtest/gtest.h>

#include <sstream>

namespace elq::app {
namespace {

// The walk holds `folders` copies of one folder and three fixed files. It stands at zero-based
// indexes that the text shows counted from one.
lang::FileWalk Walk(int folders, int folder, int file) {
    lang::FileWalk walk;
    walk.folders.assign(static_cast<size_t>(folders), "/in");
    walk.folderIndex = folder;
    walk.files = {"/in/a.mid", "/in/b.mid", "/in/a long name.mid"};
    walk.fileIndex = file;
    return walk;
}

TEST(FileProgress, OneLineRewrittenInPlace) {
    std::ostringstream err;
    FileProgress progress(err, true, 20);
    progress.Update(Walk(1, 0, 0));
    progress.Update(Walk(1, 0, 0));  // unchanged: nothing written
    progress.Update(Walk(1, 0, 2));
    progress.Clear();
    progress.Clear();
    // Each write begins with CR and the erase-to-end-of-line sequence, and the long name is cut to
    // fit width 20. The folder is named only when there are several.
    EXPECT_EQ(err.str(), "\r\x1b[KFile 1 of 3: a.mid\r\x1b[KFile 3 of 3: a long\r\x1b[K");
    EXPECT_EQ(FileProgress::Describe(Walk(2, 1, 1)), "Folder 2 of 2, file 2 of 3: b.mid");
}

TEST(FileProgress, SilentWhenNotATerminal) {
    std::ostringstream err;
    FileProgress progress(err, false, 80);
    progress.Update(Walk(1, 0, 0));
    progress.Clear();
    EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace elq::app
