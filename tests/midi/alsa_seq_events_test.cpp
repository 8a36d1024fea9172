/*
 * Checks the ALSA sequencer helpers. EncodeSeqEvent turns raw MIDI bytes into a snd_seq_event_t
 * through one snd_midi_event coder, and PackSeqEvent turns such an event back into a packed short
 * message through a second coder. ShortMessageBytes unpacks that word, so each round trip compares
 * bytes in with bytes out. SysEx is encoded whole but never packed, and SeqSysExJoiner rebuilds
 * SysEx that arrives in pieces, up to a byte limit. SeqPortName and ListedSeqPort decide a port's
 * shown name and whether its capability and type bits get it listed.
 */
#include "midi/alsa_seq_events.h"

#include <gtest/gtest.h>

#include <vector>

#include "midi/short_message.h"

namespace elq {
namespace {

using Bytes = std::vector<uint8_t>;

// The ALSA sequencer's own coders; they need no sequencer device.
class SeqCoders : public ::testing::Test {
  protected:
    // Each coder gets a 16-byte buffer. The decoder has running status turned off, so a repeated
    // message decodes with its status byte every time.
    void SetUp() override {
        ASSERT_EQ(snd_midi_event_new(16, &encoder), 0);
        ASSERT_EQ(snd_midi_event_new(16, &decoder), 0);
        snd_midi_event_no_status(decoder, 1);
    }
    void TearDown() override {
        snd_midi_event_free(encoder);
        snd_midi_event_free(decoder);
    }
    snd_midi_event_t* encoder = nullptr;
    snd_midi_event_t* decoder = nullptr;
};

// Every short message the sequencer carries comes back as it was sent, also when the same
// message follows (no running status).
TEST_F(SeqCoders, ShortMessagesRoundTrip) {
    // The repeated note-on checks that the second copy still carries its status. The list mixes
    // three-byte, two-byte and one-byte messages, so each length ShortMessageBytes can return is
    // compared.
    const std::vector<Bytes> messages{{0x90, 0x3C, 0x64},
                                      {0x90, 0x3C, 0x64},
                                      {0x80, 0x3C, 0x40},
                                      {0x9F, 0x00, 0x00},
                                      {0xA1, 0x40, 0x10},
                                      {0xB2, 0x07, 0x7F},
                                      {0xC3, 0x05},
                                      {0xD4, 0x33},
                                      {0xE5, 0x00, 0x40},
                                      {0xF8},
                                      {0xFA},
                                      {0xFC},
                                      {0xF2, 0x10, 0x02},
                                      {0xF3, 0x04}};
    for (const Bytes& bytes : messages) {
        snd_seq_event_t event;
        ASSERT_TRUE(EncodeSeqEvent(encoder, bytes, event)) << int(bytes[0]);
        uint32_t packed = 0;
        ASSERT_TRUE(PackSeqEvent(decoder, event, packed)) << int(bytes[0]);
        uint8_t back[3];
        const size_t count = ShortMessageBytes(packed, back);
        EXPECT_EQ(Bytes(back, back + count), bytes);
    }
}

// SysEx becomes a SND_SEQ_EVENT_SYSEX event whose variable-length data holds all six bytes from F0
// to F7. PackSeqEvent refuses it because it cannot fit into a packed short message.
TEST_F(SeqCoders, SystemExclusiveIsSentWholeAndNeverPackedAsShort) {
    const Bytes sysex{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    snd_seq_event_t event;
    ASSERT_TRUE(EncodeSeqEvent(encoder, sysex, event));
    EXPECT_EQ(event.type, SND_SEQ_EVENT_SYSEX);
    const auto* data = static_cast<const uint8_t*>(event.data.ext.ptr);
    EXPECT_EQ(Bytes(data, data + event.data.ext.len), sysex);
    uint32_t packed = 0;
    EXPECT_FALSE(PackSeqEvent(decoder, event, packed));
}

// Each of these makes EncodeSeqEvent return false: empty input, a note-on without its velocity,
// data bytes with no status, an unfinished SysEx, and a program change with an extra byte.
TEST_F(SeqCoders, IncompleteMessagesAreNotSent) {
    snd_seq_event_t event;
    for (const Bytes& bytes :
         {Bytes{}, Bytes{0x90, 0x3C}, Bytes{0x3C, 0x64}, Bytes{0xF0, 0x01}, Bytes{0xC0, 1, 2}}) {
        EXPECT_FALSE(EncodeSeqEvent(encoder, bytes, event)) << bytes.size();
    }
}

// The sequencer hands long SysEx over in pieces; the input thread joins them.
TEST(SeqSysExJoiner, JoinsPiecesAndDropsWhatItCannotKeep) {
    using Step = SeqSysExJoiner::Step;
    // The joiner keeps at most 8 bytes, and each case runs against the state the previous cases
    // left. A piece that continues no open message is ignored, an F0 piece opens a message, and
    // the piece ending in F7 completes it as kWhole. A new F0 drops whatever was open. Once the
    // total passes 8 bytes, the rest is dropped up to F7, which reports kTooLong, and the next
    // message joins normally.
    SeqSysExJoiner joiner(8);
    struct Case {
        Bytes piece;
        Step step;
        Bytes whole;  // the message when step is kWhole
    };
    const Case cases[] = {
        {{0xF0, 0x43, 0xF7}, Step::kWhole, {0xF0, 0x43, 0xF7}},
        {{0x01, 0x02}, Step::kPart, {}},  // continues nothing
        {{0xF0, 0x01, 0x02}, Step::kPart, {}},
        {{0x03, 0x04}, Step::kPart, {}},
        {{0x05, 0xF7}, Step::kWhole, {0xF0, 0x01, 0x02, 0x03, 0x04, 0x05, 0xF7}},
        {{0xF0, 0x01, 0x02, 0x03}, Step::kPart, {}},
        {{0xF0, 0x09, 0xF7}, Step::kWhole, {0xF0, 0x09, 0xF7}},  // a new F0 starts afresh
        {{0xF0, 1, 2, 3, 4, 5}, Step::kPart, {}},
        {{6, 7, 8}, Step::kPart, {}},     // past the limit of 8
        {{9, 0xF7}, Step::kTooLong, {}},  // ends the message that is dropped
        {{0xF0, 0xF7}, Step::kWhole, {0xF0, 0xF7}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(joiner.Add(c.piece), c.step);
        if (c.step == Step::kWhole) {
            EXPECT_EQ(Bytes(joiner.Message().begin(), joiner.Message().end()), c.whole);
        }
    }
}

// A port's name is the client name, ':', the port name, then client:port. A port is listed only
// when it has both the plain capability bit and the subscription bit for the wanted direction;
// true asks for a readable port and false for a writable one. It must also lack NO_EXPORT and be
// generic MIDI or an application port, so a SPECIFIC port is left out.
TEST(SeqPorts, NamesAndWhichPortsAreListed) {
    EXPECT_EQ(SeqPortName("USB Keyboard", "USB Keyboard MIDI 1", 20, 0),
              "USB Keyboard:USB Keyboard MIDI 1 20:0");
    constexpr unsigned kReadable = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
    constexpr unsigned kWritable = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
    constexpr unsigned kMidi = SND_SEQ_PORT_TYPE_MIDI_GENERIC;
    EXPECT_TRUE(ListedSeqPort(kReadable, kMidi, true));
    EXPECT_FALSE(ListedSeqPort(kReadable, kMidi, false));
    EXPECT_TRUE(ListedSeqPort(kWritable, SND_SEQ_PORT_TYPE_APPLICATION, false));
    EXPECT_FALSE(ListedSeqPort(SND_SEQ_PORT_CAP_READ, kMidi, true));  // no subscribing
    EXPECT_FALSE(ListedSeqPort(kReadable | SND_SEQ_PORT_CAP_NO_EXPORT, kMidi, true));
    EXPECT_FALSE(ListedSeqPort(kReadable, SND_SEQ_PORT_TYPE_SPECIFIC, true));
}

}  // namespace
}  // namespace elq
