/*
 * Renders a small MIDI file to WAV through the play command's --render option. It checks the sound
 * that was written, and that a refused or failed render keeps the file that was already there.
 * Before each test, SetUp writes three notes to the MIDI file and the word old to the WAV path,
 * and Wav reads the WAV bytes back.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/commands.h"
#include "base/safe_file.h"
#include "base/temp_folder.h"
#include "chains/chain_store.h"
#include "chains/chain_test_util.h"
#include "chains/smf_writer.h"
#include "midi/soundfont_choice.h"

namespace elq::app {
namespace {

class PlayRenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        store.Header(1).Division = 480;
        // Notes start at ticks 0, 480 and 960 and each lasts 240 ticks, so the last ends at tick
        // 1200, which is two and a half beats at 480 ticks per beat.
        for (int32_t tick : {0, 480, 960}) {
            test::Add(store, 1, tick, 0x90, 60, 100);
            test::Add(store, 1, tick + 240, 0x80, 60, 0);
        }
        ASSERT_TRUE(WriteFileSafely(midiFile, BuildMidiBytes(store, 1)).ok());
        ASSERT_TRUE(WriteFileSafely(wavFile, "old").ok());
    }
    int Play(const Args& args) { return CmdPlay(args, out, err); }
    std::string Wav() {
        std::string bytes;
        EXPECT_TRUE(ReadFileBytes(wavFile, bytes).ok());
        return bytes;
    }

    test::TempFolder folder;
    const std::string midiFile = folder.File("three notes.mid");
    const std::string wavFile = folder.File("out.wav");
    ChainStore store;
    std::ostringstream out, err;
};

TEST_F(PlayRenderTest, WritesTheSoundAsAWavFile) {
    // Rendering needs a General MIDI SoundFont on the machine, so the test is skipped rather than
    // failed when ChooseSoundFont finds none.
    if (ChooseSoundFont("").empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    ASSERT_EQ(Play({midiFile, "--render", wavFile}), 0) << err.str();
    const std::string wav = Wav();
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 4), "WAVE");
    // The last note ends at 1.25 s; its release follows.
    const double seconds = static_cast<double>(wav.size() - 44) / 4 / 44100;
    EXPECT_GT(seconds, 1.25);
    EXPECT_LT(seconds, 7.0);
    EXPECT_NE(out.str().find("out.wav: "), std::string::npos) << out.str();
    EXPECT_EQ(folder.Entries().size(), 2u);  // no temporary file left behind
}

TEST_F(PlayRenderTest, AFailedRenderLeavesTheOldFile) {
    // The SoundFont path names a file that was never created, so the render fails and the error
    // must name it.
    EXPECT_EQ(Play({midiFile, "--render", wavFile, "--soundfont", folder.File("none.sf2")}), 1);
    EXPECT_NE(err.str().find("none.sf2"), std::string::npos) << err.str();
    // The failed render left the earlier contents in place.
    EXPECT_EQ(Wav(), "old");
    const Args refused[] = {
        {midiFile, "--render"},
        {midiFile, "--render", wavFile, "-o", "1"},
        {midiFile, "--soundfont"},
    };
    for (const Args& args : refused) {
        EXPECT_EQ(Play(args), 1) << ::testing::PrintToString(args);
        // Each refused argument list is checked against the old contents as well, so a refusal
        // must not touch the output file.
        EXPECT_EQ(Wav(), "old");
    }
}

}  // namespace
}  // namespace elq::app
