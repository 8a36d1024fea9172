// Recovery copies without a window: when they are due, what they hold, which folders a new
// start offers, and what goes when work is settled.
#include "session/recovery_keeper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>
#include <vector>

#include "chains/chain_test_util.h"
#include "lang/scratch_folder.h"

namespace elq::test {
namespace {

namespace fs = std::filesystem;

using Note = std::tuple<int32_t, int, int, int>;

std::vector<Note> NotesOf(const ChainStore& store, int chain) {
    std::vector<Note> notes;
    for (Pointer p : Events(store, chain)) {
        const ChainEvent& e = store.Event(p);
        if (e.Status >= 128 && e.Status < 160)
            notes.emplace_back(e.Ticks, e.Status, e.Data1, e.Data2);
    }
    return notes;
}

// The session folders under root.
std::vector<fs::path> Sessions(const ScratchFolder& root) {
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(root.path()))
        folders.push_back(entry.path());
    return folders;
}

class RecoveryKeeperTest : public ::testing::Test {
  protected:
    RecoveryKeeperTest() {
        store_.InitStore();
        program_.SectionTexts[0] = "DISPLAY 'kept'\r\nLET A = 1";
        program_.ControlSettings[2].Label = "Volume";
    }
    void AddNoteFor(int chain) {
        store_.AddNote(chain, 0, 0, 480, 60, 100, 1);
        store_.AddNote(chain, 1, 480, 960, 64, 90, 1);
    }
    UnsavedWork Work(std::vector<int> chains, bool withProgram = true) {
        UnsavedWork work;
        if (withProgram) {
            work.program = &program_;
            work.programPath = "/home/me/odd\nname.elq";  // any bytes come back
            work.programTitle = "odd\nname.elq";
        }
        work.chains = std::move(chains);
        return work;
    }

    FakeClock clock_;
    ScratchFolder root_;
    ChainStore store_;
    lang::ProgramDocument program_ = lang::NewProgramDocument();
};

TEST_F(RecoveryKeeperTest, ACopyIsDueAfterAPauseOrAtTheLatestAfterThirtySeconds) {
    RecoveryKeeper keeper(root_.path().string(), clock_);
    EXPECT_FALSE(keeper.MsUntilDue());
    keeper.Touched();
    EXPECT_EQ(keeper.MsUntilDue(), 3000);
    clock_.AdvanceUs(2'000'000);
    EXPECT_EQ(keeper.MsUntilDue(), 1000);
    // Typing on without a pause: each key moves the pause on, but not past 30 s from the first.
    for (int second = 2; second < 29; ++second) {
        keeper.Touched();
        clock_.AdvanceUs(1'000'000);
    }
    keeper.Touched();
    EXPECT_EQ(keeper.MsUntilDue(), 1000);
    clock_.AdvanceUs(5'000'000);
    EXPECT_EQ(keeper.MsUntilDue(), 0);
    EXPECT_TRUE(keeper.Keep(Work({}), store_).ok());
    EXPECT_FALSE(keeper.MsUntilDue());
}

TEST_F(RecoveryKeeperTest, ALostWindowsCopyComesBackWhole) {
    AddNoteFor(2);
    AddNoteFor(3);
    store_.Header(2).FileName = "/music/song.mid";
    store_.Header(3).FileName = "/music/cut.mid";
    store_.Header(3).PartialSource = "/music/cut.mid";
    {
        RecoveryKeeper keeper(root_.path().string(), clock_);
        ASSERT_EQ(keeper.Keep(Work({2, 3}), store_).message(), "");
        // While its window lives, nobody else takes the copy.
        RecoveryKeeper other(root_.path().string(), clock_);
        EXPECT_FALSE(other.FindLeftWork());
    }  // the window is gone without closing

    RecoveryKeeper next(root_.path().string(), clock_);
    const std::optional<LeftWork> left = next.FindLeftWork();
    ASSERT_TRUE(left);
    EXPECT_TRUE(left->hasProgram);
    EXPECT_EQ(left->programTitle, "odd\nname.elq");
    EXPECT_EQ(left->chains, (std::vector<int>{2, 3}));
    // A second start at the same moment does not get it as well.
    RecoveryKeeper rival(root_.path().string(), clock_);
    EXPECT_FALSE(rival.FindLeftWork());

    ChainStore restoredStore;
    restoredStore.InitStore();
    const RestoredWork restored = next.Restore(*left, restoredStore);
    EXPECT_EQ(restored.status.message(), "");
    ASSERT_TRUE(restored.program);
    EXPECT_EQ(*restored.program, program_);
    EXPECT_EQ(restored.programPath, "/home/me/odd\nname.elq");
    EXPECT_EQ(NotesOf(restoredStore, 2), NotesOf(store_, 2));
    EXPECT_EQ(restoredStore.Header(2).FileName, "/music/song.mid");
    EXPECT_TRUE(restoredStore.Header(2).Changed);
    EXPECT_EQ(restoredStore.Header(2).PartialSource, "");
    // A chain that held only part of its file still knows which file that was.
    EXPECT_EQ(restoredStore.Header(3).PartialSource, "/music/cut.mid");
    // The restoring window now keeps its copies in that folder.
    EXPECT_EQ(next.SessionFolder(), left->folder);
    EXPECT_EQ(Sessions(root_).size(), 1u);
}

TEST_F(RecoveryKeeperTest, SettledWorkLeavesTheCopy) {
    AddNoteFor(2);
    AddNoteFor(3);
    RecoveryKeeper keeper(root_.path().string(), clock_);
    ASSERT_EQ(keeper.Keep(Work({2, 3}), store_).message(), "");
    const std::string folder = keeper.SessionFolder();
    EXPECT_TRUE(fs::exists(folder + "chain-2.mid"));

    // Chain 2 saved, the program discarded: only chain 3 stays kept.
    ASSERT_EQ(keeper.Keep(Work({3}, false), store_).message(), "");
    EXPECT_FALSE(fs::exists(folder + "chain-2.mid"));
    EXPECT_FALSE(fs::exists(folder + "program.elq"));
    EXPECT_TRUE(fs::exists(folder + "chain-3.mid"));

    // Nothing unsaved: the folder goes.
    ASSERT_EQ(keeper.Keep(Work({}, false), store_).message(), "");
    EXPECT_TRUE(Sessions(root_).empty());

    // A clean exit removes what is kept.
    ASSERT_EQ(keeper.Keep(Work({3}), store_).message(), "");
    keeper.Close();
    EXPECT_TRUE(Sessions(root_).empty());
}

TEST_F(RecoveryKeeperTest, DiscardingALeftCopyDeletesIt) {
    {
        RecoveryKeeper keeper(root_.path().string(), clock_);
        ASSERT_EQ(keeper.Keep(Work({}), store_).message(), "");
    }
    RecoveryKeeper next(root_.path().string(), clock_);
    const std::optional<LeftWork> left = next.FindLeftWork();
    ASSERT_TRUE(left);
    next.Discard(*left);
    EXPECT_TRUE(Sessions(root_).empty());
    EXPECT_FALSE(next.FindLeftWork());
}

TEST_F(RecoveryKeeperTest, AFolderThatCannotBeWrittenIsReportedNotThrown) {
    ScratchFolder parent;
    ScratchFolder::Write(parent / "file", "not a folder");
    RecoveryKeeper keeper(parent / "file/recovery", clock_);
    EXPECT_NE(keeper.Keep(Work({}), store_).message(), "");
    EXPECT_FALSE(keeper.FindLeftWork());
}

}  // namespace
}  // namespace elq::test
