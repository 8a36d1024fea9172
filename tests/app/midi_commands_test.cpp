#include <gtest/gtest.h>

#include <sstream>

#include "app/commands.h"
#include "app/midi_setup.h"

namespace elq::app {
namespace {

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
        std::string error;
        EXPECT_EQ(FindDevice(names, c.text, error), c.device) << c.text;
        EXPECT_EQ(error.empty(), c.device >= 0) << c.text;
    }
}

TEST(ChooseMidiApi, OptionBeforeEnvironmentBeforeAlsa) {
    MidiApi api = MidiApi::Jack;
    unsetenv("ELQWORKS_MIDI_API");
    EXPECT_EQ(ChooseMidiApi("", api), "");
    EXPECT_EQ(api, MidiApi::Alsa);
    setenv("ELQWORKS_MIDI_API", "jack", 1);
    EXPECT_EQ(ChooseMidiApi("", api), "");
    EXPECT_EQ(api, MidiApi::Jack);
    EXPECT_EQ(ChooseMidiApi("alsa", api), "");
    EXPECT_EQ(api, MidiApi::Alsa);
    EXPECT_NE(ChooseMidiApi("coreaudio", api), "");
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
        EXPECT_EQ(CmdPlay(args, out, err), 1) << ::testing::PrintToString(args);
        EXPECT_NE(err.str(), "");
    }
}

TEST(PortsCommand, ListsBothKindsEvenWithoutAMidiSystem) {
    std::ostringstream out, err;
    EXPECT_EQ(CmdPorts({"--midi-api", "alsa"}, out, err), 0);
    EXPECT_EQ(out.str().rfind("MIDI In:\n", 0), 0u) << out.str();
    EXPECT_NE(out.str().find("MIDI Out:\n"), std::string::npos);
    EXPECT_EQ(CmdPorts({"--bogus"}, out, err), 1);
}

}  // namespace
}  // namespace elq::app
