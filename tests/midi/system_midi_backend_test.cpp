#include "midi/system_midi_backend.h"

#include <gtest/gtest.h>

#include "midi/midi_errors.h"

namespace elq {
namespace {

// The ALSA sequencer may or may not be there (build servers have none); either way nothing
// may crash, and without it every opening says that the driver is missing.
TEST(SystemMidiBackend, AlsaListsOwnPortsFirstOrNothingAtAll) {
    SystemMidiBackend backend(MidiApi::Alsa);
    if (!backend.Available()) {
        EXPECT_TRUE(backend.InputNames().empty());
        EXPECT_TRUE(backend.OutputNames().empty());
        EXPECT_EQ(backend.OpenOutput(0).code(), kMidiNoDriver);
        EXPECT_EQ(backend.Send(0, std::vector<uint8_t>{0x90, 60, 1}).code(), kMidiInvalidHandle);
        return;
    }
    ASSERT_FALSE(backend.InputNames().empty());
    EXPECT_EQ(backend.InputNames()[0], "Elqworks In");
    EXPECT_EQ(backend.OutputNames()[0], "Elqworks Out");
    ASSERT_TRUE(backend.OpenOutput(0).ok());
    EXPECT_TRUE(backend.Send(0, std::vector<uint8_t>{0x90, 60, 1}).ok());
    EXPECT_EQ(backend.OpenOutput(0).code(), kMidiAllocated);
}

TEST(SystemMidiBackend, ParsesApiNames) {
    EXPECT_EQ(ParseMidiApi("alsa"), MidiApi::Alsa);
    EXPECT_EQ(ParseMidiApi("jack"), MidiApi::Jack);
    EXPECT_FALSE(ParseMidiApi("JACK").has_value());
    EXPECT_FALSE(ParseMidiApi("").has_value());
}

}  // namespace
}  // namespace elq
