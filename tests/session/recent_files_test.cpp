#include "session/recent_files.h"

#include <gtest/gtest.h>

namespace elq {
namespace {

TEST(RecentFiles, KeepsTheTenNewestOnceEachNewestFirst) {
    RecentFiles recent(kRecentProgramsFileName, "programs");
    for (int n = 1; n <= 12; ++n)
        recent.Add("/p/" + std::to_string(n) + ".elq");
    recent.Add("/p/5.elq");
    ASSERT_EQ(recent.Paths().size(), RecentFiles::kMostKept);
    EXPECT_EQ(recent.Paths()[0], "/p/5.elq");
    EXPECT_EQ(recent.Paths()[1], "/p/12.elq");
    EXPECT_EQ(recent.Paths().back(), "/p/3.elq");  // 1 and 2 fell off
}

// Only absolute paths on one line can be kept and read back; a damaged file keeps what it can.
TEST(RecentFiles, ReadsBackWhatItWroteAndSkipsWhatItCannotKeep) {
    RecentFiles recent(kRecentProgramsFileName, "programs");
    recent.Add("/b.elq");
    recent.Add("relative.elq");
    recent.Add("/two\nlines.elq");
    recent.Add("/a b.elq");
    RecentFiles read(kRecentProgramsFileName, "programs");
    read.Decode(recent.Encode());
    EXPECT_EQ(read.Paths(), (std::vector<std::string>{"/a b.elq", "/b.elq"}));

    read.Decode("# comment\r\n/x.elq\r\nnot a path\n/x.elq\n/y.elq");
    EXPECT_EQ(read.Paths(), (std::vector<std::string>{"/x.elq", "/y.elq"}));
}

}  // namespace
}  // namespace elq
