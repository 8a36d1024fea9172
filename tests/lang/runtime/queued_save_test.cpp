// SAVEFILE of a chain whose queued changes no UPDATECHAINS has applied: it saves the chain as
// it is and says what it left out.
#include <gtest/gtest.h>

#include <filesystem>

#include "lang/lang_fixture.h"
#include "lang/scratch_folder.h"

namespace elq::test {
namespace {

class QueuedSaveTest : public LangTest {
  protected:
    QueuedSaveTest() {
        store.InsertAfter(1, store.Last(1), 0, 0xC0, 1, 0, "", 0, 1, true);
        store.InsertAfter(2, store.Last(2), 0, 0xC0, 2, 0, "", 0, 1, true);
    }
    std::string SetFolder() const { return "LET FolderName = '" + folder.path().string() + "/'"; }
    ScratchFolder folder;
};

TEST_F(QueuedSaveTest, SaveWarnsOfChangesStillQueuedForItsChain) {
    struct Case {
        std::vector<std::string> changes;  // run with Pointer on chain 1's event, Chain 1
        std::vector<std::string> console;
    };
    const Case cases[] = {
        {{}, {}},
        {{"UPDATEEVENT"},
         {"1 queued change to chain 1 is not applied yet (UPDATECHAINS applies it)"}},
        {{"INSERTEVENT", "UPDATEEVENT", "DELETEEVENT"},
         {"3 queued changes to chain 1 are not applied yet (UPDATECHAINS applies them)"}},
        {{"INSERTEVENT", "UPDATECHAINS"}, {}},
        // Changes queued for another chain are that chain's business.
        {{"LET Chain = 2", "INSERTEVENT", "LET Chain = 1"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.changes));
        std::vector<std::string> lines = {SetFolder(), "SETEVENT 1", "SETNEXTEVENT",
                                          "LET Chain = 1"};
        lines.insert(lines.end(), c.changes.begin(), c.changes.end());
        lines.insert(lines.end(), {"LET Chain = 1", "LET FileName = 'out.mid'", "SAVEFILE"});
        std::filesystem::remove(folder / "out.mid");
        Run(lines);
        EXPECT_EQ(Output(), c.console);
        EXPECT_TRUE(std::filesystem::exists(folder / "out.mid"));  // saved all the same
    }
}

}  // namespace
}  // namespace elq::test
