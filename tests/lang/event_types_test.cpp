/*
 * Checks the mapping between the language's event type numbers and MIDI status bytes in both
 * directions. It also checks the type given to an incoming message, the clean-up of hex text, and
 * which event texts are kept as plain text.
 */
#include "lang/event_types.h"

#include <gtest/gtest.h>

namespace elq::lang {
namespace {

TEST(EventTypes, StatusFromTypeAndBack) {
    struct Case {
        int32_t type, channel, metaType, status;
    };
    // Channel types add channel - 1 to the status base, so a note-off on channel 16 is 0x80 + 15 =
    // 143. Type 12 gives metaType + channel - 1, so 128 on channel 3 gives 130. Types 0 and 19
    // give 0, and type 11 gives -1.
    const Case cases[] = {
        {1, 1, 0, 144},  {2, 16, 0, 143}, {3, 2, 0, 177},    {4, 1, 0, 192},    {5, 3, 0, 226},
        {6, 1, 0, 160},  {7, 16, 0, 223}, {8, 5, 0, 250},    {9, 1, 0, 252},    {10, 1, 0, 248},
        {11, 1, 0, -1},  {12, 1, 81, 81}, {12, 3, 128, 130}, {12, 1, 240, 240}, {0, 1, 0, 0},
        {13, 1, 0, 251}, {14, 1, 0, 242}, {15, 1, 0, 243},   {16, 1, 0, 241},   {17, 1, 0, 246},
        {18, 1, 0, 254}, {19, 1, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StatusFromType(c.type, c.channel, c.metaType), c.status) << c.type;
        // Only types 1 to 11 map back, each status to its own type.
        if (c.type >= 1 && c.type <= 11) {
            EXPECT_EQ(TypeFromStatus(c.status), c.type) << c.status;
        }
    }
    EXPECT_EQ(TypeFromStatus(0), kTypeOther);
    EXPECT_EQ(TypeFromStatus(127), kTypeOther);
    for (int32_t status : {240, 241, 247, 249, 251, 253, 254, 255, -2, -3}) {
        EXPECT_EQ(TypeFromStatus(status), kTypeNone) << status;
    }
}

TEST(EventTypes, IncomingMessages) {
    EXPECT_EQ(TypeOfIncoming(0x90, 64), kTypeNoteOn);
    // A note-on with velocity 0 counts as a note-off.
    EXPECT_EQ(TypeOfIncoming(0x9F, 0), kTypeNoteOff);
    EXPECT_EQ(TypeOfIncoming(0x80, 64), kTypeNoteOff);
    EXPECT_EQ(TypeOfIncoming(0xB0, 7), kTypeController);
    EXPECT_EQ(TypeOfIncoming(0xC3, 0), kTypeProgramChange);
    EXPECT_EQ(TypeOfIncoming(0xFA, 0), kTypeMidiStart);
    EXPECT_EQ(TypeOfIncoming(0xFC, 0), kTypeMidiStop);
    // Every system message but the undefined ones has a type; SysEx arrives whole from F0.
    for (int32_t type = kTypeMidiContinue; type <= kTypeActiveSensing; ++type) {
        EXPECT_EQ(TypeOfIncoming(StatusFromType(type, 0, 0), 0), type) << type;
    }
    EXPECT_EQ(TypeOfIncoming(0xF0, 0), kTypeSysEx);
    // Undefined system statuses and F7, the end of a SysEx, have no type.
    for (int32_t status : {0xF4, 0xF5, 0xF7, 0xF9, 0xFD}) {
        EXPECT_EQ(TypeOfIncoming(status, 0), kTypeNone) << status;
    }
}

TEST(EventTypes, NormalizeHexText) {
    // Digits are upper-cased and each pair is followed by one blank, and CR LF between bytes is
    // dropped. An odd digit count, a non-hex character or a tab gives empty text.
    EXPECT_EQ(NormalizeHexText("f0 43 10 f7"), "F0 43 10 F7 ");
    EXPECT_EQ(NormalizeHexText("F0\r\n4310F7"), "F0 43 10 F7 ");
    EXPECT_EQ(NormalizeHexText("F0 4"), "");
    EXPECT_EQ(NormalizeHexText("F0 4G"), "");
    EXPECT_EQ(NormalizeHexText("F0\t43"), "");
    EXPECT_EQ(NormalizeHexText(""), "");
}

TEST(EventTypes, WhichTextsStayPlain) {
    EXPECT_TRUE(KeepsPlainText(kTypeNoteOn, 0));
    EXPECT_FALSE(KeepsPlainText(kTypeSysEx, 0));
    for (int32_t meta : {1, 2, 3, 5, 6})
        EXPECT_TRUE(KeepsPlainText(kTypeOther, meta));
    for (int32_t meta : {0, 4, 7, 81, 127})
        EXPECT_FALSE(KeepsPlainText(kTypeOther, meta));
}

}  // namespace
}  // namespace elq::lang
