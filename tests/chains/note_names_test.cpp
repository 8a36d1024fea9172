/*
 * Checks how MIDI key numbers are named under each of the three middle-C settings, and how those
 * settings are read from text and written back.
 */
#include "chains/note_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace elq {
namespace {

// The expected name of one key under the C3, C4 and C5 settings.
struct NameCase {
    int key;
    std::string c3;
    std::string c4;
    std::string c5;
};

TEST(NoteNames, OctaveFollowsMiddleC) {
    // Key 60 is named C3, C4 or C5 according to the setting, and every octave number shifts with
    // it; key −1 still gets a name, one octave below key 0.
    const std::vector<NameCase> cases = {
        {0, "C-2", "C-1", "C0"}, {1, "C#-2", "C#-1", "C#0"}, {10, "Bb-2", "Bb-1", "Bb0"},
        {59, "B2", "B3", "B4"},  {60, "C3", "C4", "C5"},     {61, "C#3", "C#4", "C#5"},
        {69, "A3", "A4", "A5"},  {127, "G8", "G9", "G10"},   {-1, "B-3", "B-2", "B-1"},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(NoteName(c.key, MiddleC::kC3), c.c3) << c.key;
        EXPECT_EQ(NoteName(c.key, MiddleC::kC4), c.c4) << c.key;
        EXPECT_EQ(NoteName(c.key, MiddleC::kC5), c.c5) << c.key;
    }
}

TEST(NoteNames, MiddleCSettingReadsItsThreeTexts) {
    EXPECT_EQ(MiddleCFromText("C3"), MiddleC::kC3);
    // Reading ignores case and surrounding spaces.
    EXPECT_EQ(MiddleCFromText(" c4 "), MiddleC::kC4);
    EXPECT_EQ(MiddleCFromText("C5"), MiddleC::kC5);
    for (const char* bad : {"", "C", "C6", "D4", "C44", "4"})
        EXPECT_EQ(MiddleCFromText(bad), std::nullopt) << bad;
    // Each setting's own text reads back as that setting.
    for (const MiddleC m : {MiddleC::kC3, MiddleC::kC4, MiddleC::kC5})
        EXPECT_EQ(MiddleCFromText(MiddleCText(m)), m);
}

}  // namespace
}  // namespace elq
