// Inputs that once broke the MIDI file reader (found by fuzz/smf_reader_fuzz): each must load
// into a sound chain whose written file reads back whole, and a file read whole must read back
// to the same chain.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/safe_file.h"
#include "chains/chain_test_util.h"
#include "chains/smf_reader.h"
#include "chains/smf_rows.h"
#include "chains/smf_writer.h"

namespace elq {
namespace {

TEST(SmfCrashers, EveryKeptInputLoadsSafely) {
    int files = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(ELQ_TEST_DATA_DIR "/smf-crashers")) {
        SCOPED_TRACE(entry.path().string());
        std::string bytes;
        ASSERT_TRUE(ReadFileBytes(entry.path().string(), bytes).ok());
        ChainStore store;
        const SmfReadResult result = ReadMidiBytes(store, 1, bytes, "crasher.mid");
        test::ExpectConsistent(store);
        if (result.loaded) {
            ChainStore again;
            EXPECT_EQ(ReadMidiBytes(again, 1, BuildMidiBytes(store, 1), "again.mid").Code(),
                      SmfReadStatus::kRead);
            test::ExpectConsistent(again);
            if (result.Code() == SmfReadStatus::kRead) {
                EXPECT_EQ(test::ChainRows(again, 1), test::ChainRows(store, 1));
                EXPECT_EQ(again.Header(1).EndTicks, store.Header(1).EndTicks);
            }
        }
        ++files;
    }
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace elq
