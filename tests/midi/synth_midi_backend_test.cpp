/*
 * Tests SynthMidiBackend over a VirtualMidiBackend that plays the system's side. The synthesizer's
 * output is listed right after "Elqworks Out", or first when the system has none. The devices
 * after it reach the system under their own numbers, each one less. Through MidiPorts and
 * ShowFailures, a synthesizer that cannot open becomes a single prompt, and the system's ports
 * still open and send.
 */
#include "midi/synth_midi_backend.h"

#include <gtest/gtest.h>

#include "base/clock.h"
#include "midi/midi_errors.h"
#include "midi/midi_ports.h"
#include "midi/short_message.h"
#include "midi/soundfont_choice.h"
#include "midi/virtual_midi_backend.h"
#include "recording_prompts.h"

namespace elq {
namespace {

using Names = std::vector<std::string>;

// The audio driver list is emptied, so the synthesizer can load a SoundFont but can never start
// sound. The SoundFont setting passes through as given.
SynthSettings WithoutAudio(const std::string& soundFont = {}) {
    SynthSettings settings;
    settings.soundFont = soundFont;
    settings.audioDrivers.clear();
    return settings;
}

TEST(SynthMidiBackend, TheSynthFollowsOurOwnPortOrComesFirst) {
    struct Case {
        Names system;
        Names listed;
        int synthDevice;
    };
    // For three system outputs the synthesizer takes index 1, and "Hw A" and "Hw B" move from 1
    // and 2 to 2 and 3.
    const Case cases[] = {
        {{}, {"Elqworks Synth"}, 0},
        {{"Elqworks Out"}, {"Elqworks Out", "Elqworks Synth"}, 1},
        {{"Elqworks Out", "Hw A", "Hw B"}, {"Elqworks Out", "Elqworks Synth", "Hw A", "Hw B"}, 1},
    };
    for (const Case& c : cases) {
        FakeClock clock;
        VirtualMidiBackend system(clock, {"In"}, c.system);
        SynthMidiBackend backend(system, WithoutAudio());
        EXPECT_EQ(backend.OutputNames(), c.listed);
        EXPECT_EQ(backend.SynthDevice(), c.synthDevice);
        EXPECT_EQ(backend.InputNames(), Names{"In"});
    }
}

TEST(SynthMidiBackend, TheSystemsDevicesKeepTheirOwnNumbersBehindIt) {
    FakeClock clock;
    VirtualMidiBackend system(clock, {}, {"Elqworks Out", "Hw A", "Hw B"});
    SynthMidiBackend backend(system, WithoutAudio());
    const uint8_t noteOn[] = {0x90, 60, 100};
    // Backend devices 0 and 3, "Elqworks Out" and "Hw B", must open system devices 0 and 2. System
    // device 1, "Hw A", stays closed.
    for (int device : {0, 3}) {
        EXPECT_TRUE(backend.OpenOutput(device).ok());
        EXPECT_TRUE(backend.Send(device, noteOn).ok());
    }
    EXPECT_TRUE(system.OutputOpen(0));
    EXPECT_TRUE(system.OutputOpen(2));
    EXPECT_FALSE(system.OutputOpen(1));
    ASSERT_EQ(system.Sent().size(), 2u);
    EXPECT_EQ(system.Sent()[0].device, 0);
    EXPECT_EQ(system.Sent()[1].device, 2);
    // Closing backend device 3 closes system device 2, by the same one-step shift.
    backend.CloseOutput(3);
    EXPECT_FALSE(system.OutputOpen(2));
    // The synthesizer is never the system's: sending to it while closed fails quietly.
    EXPECT_EQ(backend.Send(1, noteOn).code(), kMidiInvalidHandle);
    EXPECT_EQ(system.Sent().size(), 2u);
}

// Build creates the backend first and then the MidiPorts that refer to it. Members are destroyed
// in reverse order, so the ports go before the backend, and the backend goes before the system it
// wraps.
class SynthPortsTest : public ::testing::Test {
  protected:
    void Build(SynthSettings settings) {
        backend = std::make_unique<SynthMidiBackend>(system, std::move(settings));
        ports = std::make_unique<MidiPorts>(*backend);
    }
    OutputPorts& Out() { return ports->Outputs(); }

    FakeClock clock;
    // There is only one system output, so the synthesizer is always output 1 in these tests.
    VirtualMidiBackend system{clock, {}, {"Elqworks Out"}};
    test::RecordingPrompts prompts;
    std::unique_ptr<SynthMidiBackend> backend;
    std::unique_ptr<MidiPorts> ports;
};

TEST_F(SynthPortsTest, WithoutAudioOutputTheSynthIsNotPresentAndTheRestGoesOn) {
    // Without a SoundFont the opening would fail at the loading step. The skip keeps this test
    // about the missing audio alone.
    if (ChooseSoundFont("").empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    Build(WithoutAudio());
    // Both ports are selected, and only the synthesizer is expected to fail when the selection is
    // applied.
    Out().SetSelected(0, true);
    Out().SetSelected(1, true);
    ShowFailures(prompts, ports->ApplyPortSelection(), kMidiErrorTitle);
    ASSERT_EQ(prompts.shown.size(), 1u);
    // The fixed text, the port and the reason.
    EXPECT_TRUE(prompts.shown[0].text.starts_with("Device not present! MIDI output "))
        << prompts.shown[0].text;
    EXPECT_EQ(prompts.shown[0].title, "MIDI ERROR");
    EXPECT_EQ(Out().LastResult(), kMidiNoDevice);
    EXPECT_FALSE(Out().IsOpen(1));
    // A failed opening leaves the port selected but closed.
    EXPECT_TRUE(Out().Selected(1));
    EXPECT_TRUE(Out().IsOpen(0));

    // Sending to it, and silencing it, are quiet no-ops, as for any closed port.
    Out().SetCurrentOutPort(1);
    // A closed port only records kMidiInvalidHandle. Neither the send nor the Silence below adds a
    // prompt.
    Out().SendShort(PackShort(0x90, 60, 100));
    EXPECT_EQ(Out().LastResult(), kMidiInvalidHandle);
    Out().Silence();
    EXPECT_EQ(prompts.shown.size(), 1u);
    EXPECT_FALSE(backend->Synth().AudioRunning());

    Out().SetCurrentOutPort(0);
    Out().SendShort(PackShort(0x90, 60, 100));
    // The synthesizer's failure does not block port 0, and only the note sent there reaches the
    // system.
    EXPECT_EQ(system.Sent().size(), 1u);
}

// The loading callback reports true when a SoundFont load begins and false when it ends.
TEST_F(SynthPortsTest, TheSoundFontLoadsAtTheFirstOpeningOnly) {
    if (ChooseSoundFont("").empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    std::vector<bool> loading;
    SynthSettings settings = WithoutAudio();
    settings.loading = [&loading](bool busy) { loading.push_back(busy); };
    Build(std::move(settings));
    // Building the backend loads nothing. Loading waits for the first opening.
    EXPECT_TRUE(loading.empty());
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_EQ(backend->OpenOutput(1).code(), kMidiNoDevice);
    EXPECT_EQ(loading, (std::vector<bool>{true, false}));
}

TEST_F(SynthPortsTest, AMissingSoundFontIsADriverNotFound) {
    // No skip is needed here, because the path never exists, with or without an installed
    // SoundFont.
    Build(WithoutAudio("/no such folder/none.sf2"));
    EXPECT_EQ(backend->OpenOutput(1).message(),
              "cannot load the SoundFont /no such folder/none.sf2");
    Out().SetSelected(1, true);
    ShowFailures(prompts, ports->ApplyPortSelection(), kMidiErrorTitle);
    // The fixed text, then the port and the reason.
    ASSERT_EQ(prompts.shown.size(), 1u);
    // The loader's message follows the port after ": ", as the ends_with check below requires.
    EXPECT_TRUE(prompts.shown[0].text.starts_with("Driver not found! MIDI output "))
        << prompts.shown[0].text;
    EXPECT_TRUE(
        prompts.shown[0].text.ends_with(": cannot load the SoundFont /no such folder/none.sf2"))
        << prompts.shown[0].text;
    EXPECT_EQ(prompts.shown[0].title, "MIDI ERROR");
    EXPECT_FALSE(Out().IsOpen(1));
}

}  // namespace
}  // namespace elq
