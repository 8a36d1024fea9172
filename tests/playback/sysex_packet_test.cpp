/*
 * Checks how SysEx event Texts become bytes for an output port. The first test feeds a
 * SysExAssembler one Text after another and compares what Take returns. The second reads a
 * Standard MIDI File and plays it to a virtual port. The assembler keeps an open message between
 * calls, so a split message goes out only once a later packet closes it, and the file test
 * confirms the joined messages reach the port in order, before the note that follows.
 */
#include "playback/sysex_packet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/clock.h"
#include "base/event_pump.h"
#include "chains/chain_store.h"
#include "chains/smf_reader.h"
#include "chains/smf_test_files.h"
#include "midi/midi_ports.h"
#include "midi/output_ports.h"
#include "midi/recording_prompts.h"
#include "midi/virtual_midi_backend.h"
#include "playback/playback.h"

namespace elq {
namespace {

// Each row: the Texts of SysEx events met in turn, and what goes out for each.
TEST(SysExPacket, PacketsGoOutAsADeviceExpects) {
    // texts and sent line up index for index; an empty string in sent means Take returned nothing
    // for that packet, as while a split message is still open.
    const struct {
        const char* what;
        std::vector<std::string> texts;
        std::vector<std::string> sent;
    } cases[] = {
        {"a whole message", {"F0 43 10 F7 "}, {"F0 43 10 F7 "}},
        {"bytes without F0 and F7", {"7E 7F 09 01 "}, {"F0 7E 7F 09 01 F7 "}},
        {"a message in three packets",
         {"F0 43 12 00 ", "F7 43 12 ", "F7 00 F7 "},
         {"", "", "F0 43 12 00 43 12 00 F7 "}},
        {"an escape of raw bytes", {"F7 90 3C 64 "}, {"90 3C 64 "}},
        {"a new message drops one left open", {"F0 01 ", "F0 02 F7 "}, {"", "F0 02 F7 "}},
        {"real-time bytes", {"F8 FA "}, {"F8 FA "}},
        {"lower-case digits", {"f0 01 f7 "}, {"F0 01 F7 "}},
        {"nothing to send", {"", "GG "}, {"", ""}},
    };
    for (const auto& c : cases) {
        // A new assembler for each row, so a message left open in one row cannot carry into the
        // next.
        SysExAssembler assembler;
        std::vector<std::string> sent;
        for (const std::string& text : c.texts)
            sent.push_back(assembler.Take(text));
        EXPECT_EQ(sent, c.sent) << c.what;
    }
}

class NoPump : public EventPump {
  public:
    void ProcessEvents() override {}
};

TEST(SysExPacket, FileResetAtTickZeroArrivesAtThePort) {
    FakeClock clock;
    // One virtual output named Synth; selecting and applying it below routes Playback's messages
    // to the backend, which records each one.
    VirtualMidiBackend backend{clock, {}, {"Synth"}};
    test::RecordingPrompts prompts;
    MidiPorts ports{backend};
    ports.Outputs().SetSelected(0, true);
    ports.ApplyPortSelection();
    // A GM reset, an escape packet holding a whole SysEx and a message split into two
    // packets at tick 0, then a note.
    const std::string track =
        test::Bytes({0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0x00, 0xF7, 0x06, 0xF0,
                     0x43, 0x10, 0x4C, 0x00, 0xF7, 0x00, 0xF0, 0x02, 0x41, 0x10, 0x00, 0xF7,
                     0x02, 0x42, 0xF7, 0x60, 0x90, 0x3C, 0x64, 0x60, 0x80, 0x3C, 0x00}) +
        test::kEndOfTrack;
    ChainStore store;
    // Read into chain 1; each 0x60 delta puts the note-on 96 ticks after the SysEx events and the
    // note-off 96 ticks after the note-on.
    ASSERT_EQ(ReadMidiBytes(store, 1, test::MidiFile(0, 96, {track}), "reset.mid").Code(),
              SmfReadStatus::kRead);
    NoPump pump;
    Playback playback{store, ports.Outputs(), clock, pump};
    PlaybackView view;
    playback.Start(1, view);
    using Bytes = std::vector<uint8_t>;
    std::vector<Bytes> sent;
    for (const auto& message : backend.Sent())
        sent.push_back(message.bytes);
    // At least five, so the indexing below stays in range; the packets F0 41 10 and F7 42 F7 must
    // arrive joined as the third message.
    ASSERT_GE(sent.size(), 5u);
    EXPECT_EQ(sent[0], (Bytes{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}));
    EXPECT_EQ(sent[1], (Bytes{0xF0, 0x43, 0x10, 0x4C, 0x00, 0xF7}));
    EXPECT_EQ(sent[2], (Bytes{0xF0, 0x41, 0x10, 0x42, 0xF7}));
    EXPECT_EQ(sent[3], (Bytes{0x90, 0x3C, 0x64}));
    EXPECT_EQ(sent[4], (Bytes{0x80, 0x3C, 0x00}));
}

}  // namespace
}  // namespace elq
