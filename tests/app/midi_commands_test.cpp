/*
 * Exercises the MIDI side of the command layer: FindDevice matching typed text against port names,
 * OpenNamedPorts waiting on a fake clock for ports to appear through a VirtualMidiBackend,
 * ChooseMidiApi choosing between option, environment variable and default, and the refusals of the
 * play and ports commands. PluggingClock ties the two fakes together by plugging a port into the
 * backend from inside a sleep. A wait loop that polls the clock therefore sees the port show up at
 * a known moment. The OpenNamedPortsTest fixture declares the backend before the MidiPorts that
 * wraps it, so member order builds it first.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/commands.h"
#include "app/midi_setup.h"
#include "base/clock.h"
#include "base/prompts.h"
#include "midi/midi_ports.h"
#include "midi/virtual_midi_backend.h"

namespace elq::app {
namespace {

// Numbers are 1-based menu positions, so "1" gives index 0 and "3" gives index 2, while "0" and
// "4" fall outside the three names. Text matches a part of a name regardless of case, so "synth"
// and "port 1" fail because each is part of two names.
TEST(FindDevice, ByMenuNumberOrAnUnambiguousPartOfTheName) {
    const std::vector<std::string> names = {"Elqworks Out", "Synth A:port 1", "Synth B:port 1"};
    struct Case {
        const char* text;
        int device;
    };
    const Case cases[] = {
        {"1", 0},       {"3", 2},      {"elqworks", 0}, {"SYNTH B", 2},
        {"0", -1},      {"4", -1},     {"synth", -1},  // two match
        {"port 1", -1}, {"Drums", -1}, {"", -1},
    };
    for (const Case& c : cases) {
        const Result<int> device = FindDevice(names, c.text);
        EXPECT_EQ(device.ok() ? device.value() : -1, c.device) << c.text;
        // A found device comes with an empty status message and a refusal with a non-empty one;
        // the check ties the two together for each case.
        EXPECT_EQ(device.status().message().empty(), c.device >= 0) << c.text;
    }
}

// A clock whose n-th sleep plugs the device in, as if it appeared while we waited.
class PluggingClock : public FakeClock {
  public:
    PluggingClock(VirtualMidiBackend& backend, int sleepsBefore)
        : backend_(backend), sleeps_before_(sleepsBefore) {}
    // Time advances before the plug, so the port already exists when the sleep that brings it
    // returns. The sleeps_ counter increments on each call and stays public so a test can read it.
    void SleepUntilUs(int64_t us) override {
        FakeClock::SleepUntilUs(us);
        if (++sleeps_ == sleeps_before_) backend_.Plug(MidiBackend::Direction::Out, "Keys 20:0");
    }
    int sleeps_ = 0;

  private:
    VirtualMidiBackend& backend_;
    int sleeps_before_;
};

class OpenNamedPortsTest : public ::testing::Test {
  protected:
    FakeClock unused;
    VirtualMidiBackend backend{unused, {"Elqworks In"}, {"Elqworks Out", "Synth 24:0"}};
    QuietPrompts prompts;
    MidiPorts ports{backend};
};

TEST_F(OpenNamedPortsTest, WaitsForANamedPortThatIsNotThereYet) {
    // The final assertion expects the clock at 2,000,000 µs after eight sleeps from zero, so the
    // wait polls in quarter-second steps and stops sleeping once the port is found.
    PluggingClock clock(backend, 8);  // two seconds into the wait
    MidiOptions options;
    options.outputs = {"keys", "synth"};
    options.waitSeconds = 5;
    // After the plug the outputs are Elqworks Out, Synth 24:0 and Keys 20:0, so "synth" opens
    // index 1 and "keys" opens index 2.
    ASSERT_EQ(OpenNamedPorts(ports, options, clock, prompts).message(), "");
    EXPECT_TRUE(ports.Outputs().IsOpen(2));
    EXPECT_TRUE(ports.Outputs().IsOpen(1));
    EXPECT_EQ(clock.NowUs(), 2'000'000);
}

TEST_F(OpenNamedPortsTest, GivesUpAfterTheWaitAndAtOnceWithoutIt) {
    MidiOptions options;
    options.outputs = {"keys"};
    // With zero seconds the call fails without sleeping and leaves the clock at 0; with three it
    // fails at 3,000,000 µs. The thousandth sleep is never reached, so nothing is plugged in
    // either round.
    for (const int seconds : {0, 3}) {
        PluggingClock clock(backend, 1000);
        options.waitSeconds = seconds;
        EXPECT_EQ(OpenNamedPorts(ports, options, clock, prompts).message(),
                  "MIDI out: no port is named 'keys' (see 'elqworks ports')");
        EXPECT_EQ(clock.NowUs(), seconds * 1'000'000);
    }
}

TEST_F(OpenNamedPortsTest, DoesNotWaitForWhatCannotAppear) {
    // A second Synth port makes "synth" ambiguous; RescanDevices must run for MidiPorts to see it.
    backend.Plug(MidiBackend::Direction::Out, "Synth 25:0");
    ports.RescanDevices();
    PluggingClock clock(backend, 1000);
    MidiOptions options;
    options.waitSeconds = 10;
    for (const char* text : {"9", "synth"}) {  // no such number; two match
        options.outputs = {text};
        EXPECT_NE(OpenNamedPorts(ports, options, clock, prompts).message(), "");
    }
    // Neither an out-of-range number nor an ambiguous part of a name is waited for, even with a
    // ten-second wait.
    EXPECT_EQ(clock.sleeps_, 0);
}

TEST(ChooseMidiApi, OptionBeforeEnvironmentBeforeAlsa) {
    // Starting from Jack shows that the first call really writes the Alsa default.
    MidiApi api = MidiApi::Jack;
    unsetenv("ELQWORKS_MIDI_API");
    EXPECT_EQ(ChooseMidiApi("", api).message(), "");
    EXPECT_EQ(api, MidiApi::Alsa);
    setenv("ELQWORKS_MIDI_API", "jack", 1);
    EXPECT_EQ(ChooseMidiApi("", api).message(), "");
    EXPECT_EQ(api, MidiApi::Jack);
    EXPECT_EQ(ChooseMidiApi("alsa", api).message(), "");
    EXPECT_EQ(api, MidiApi::Alsa);
    EXPECT_NE(ChooseMidiApi("coreaudio", api).message(), "");
    // Cleared again so the variable does not carry into later tests in the same process.
    unsetenv("ELQWORKS_MIDI_API");
}

TEST(PlayCommand, RefusesWhatItCannotPlay) {
    const std::string file = std::string(ELQ_TEST_DATA_DIR) + "/no such file.mid";
    const Args cases[] = {
        {},
        {"song.mid"},                                  // missing file
        {"song.mid", "-o"},                            // -o without its value
        {"song.mid", "-o", "1", "--midi-api", "oss"},  // unknown API
        {file, "-o", "1", "--midi-api", "alsa"},       // missing file
        {"a.mid", "b.mid", "-o", "1"},
        {"song.mid", "-o", "1", "--tempo", "3"},
    };
    for (const Args& args : cases) {
        std::ostringstream out, err;
        // Every row must fail with status 1 and give a reason on the error stream.
        EXPECT_EQ(CmdPlay(args, out, err), 1) << ::testing::PrintToString(args);
        EXPECT_NE(err.str(), "");
    }
}

TEST(PortsCommand, ListsBothKindsEvenWithoutAMidiSystem) {
    std::ostringstream out, err;
    EXPECT_EQ(CmdPorts({"--midi-api", "alsa"}, out, err), 0);
    // rfind from position 0 is a prefix test: the listing must begin with the inputs heading.
    EXPECT_EQ(out.str().rfind("MIDI In:\n", 0), 0u) << out.str();
    EXPECT_NE(out.str().find("MIDI Out:\n"), std::string::npos);
    // An unknown option is refused with status 1; the streams are reused because only the status
    // is checked.
    EXPECT_EQ(CmdPorts({"--bogus"}, out, err), 1);
}

}  // namespace
}  // namespace elq::app
