// Exact tempo (Microseconds), clock time (Milliseconds, TICKSTOMS, MSTOTICKS), TEXT, NUMBER and
// NOTENAME.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chains/meta_values.h"
#include "lang/chain_check.h"
#include "lang/lang_fixture.h"

namespace elq::test {
namespace {

// The table's programs run over chain 1: division 480, a tempo of 500001 microseconds (shown as
// 120) at 0, a note at 480, a tempo of 60 at 960, a note at 1440, a tempo of 240 at 1920.
class ClockTimeTest : public LangTest {
  protected:
    // Chain 1 is built in tick order because each Add appends after the chain's current last
    // event. Milliseconds then reads as follows: 480 ticks at 500001 microseconds is 500.001 ms,
    // so tick 960 is 1000 ms. At 60 a 480-tick beat lasts 1000 ms, so tick 1920 is 3000 ms. After
    // tick 1920 each beat lasts 250 ms.
    ClockTimeTest() {
        store.Header(1).Division = 480;
        // The tempo keeps 500001 microseconds in its text while Databyte1 holds 120, so
        // Microseconds can give a value that Databyte1 alone cannot.
        Add(0, kMetaTempo, 120, 0, TempoHexText(500001));
        Add(480, 0x90, 60, 100);
        Add(720, 0x80, 60);
        // This tempo has no text, so Microseconds falls back to its Databyte1: 60000000 / 60 =
        // 1000000.
        Add(960, kMetaTempo, 60);
        Add(1440, 0x90, 62, 100);
        Add(1500, 0x80, 62);
        Add(1920, kMetaTempo, 240);
        // Runs once every event is in place, so that the fixture's notes are paired before any
        // program runs.
        store.PairNotes(1);
    }
    // Appends at the end of chain 1 through InsertAfter after store.Last(1). Callers must
    // therefore add events in rising tick order.
    void Add(int32_t ticks, int status, int data1, int data2 = 0, const std::string& text = "") {
        store.InsertAfter(1, store.Last(1), ticks, status, data1, data2, text, 0, 1, true);
    }
    // The chain's events as "ticks status data1 text".
    std::vector<std::string> Chain1() const {
        // Walks from First(1) along each event's Next until the pointer is no longer an event
        // pointer, giving one row per event in chain order.
        std::vector<std::string> rows;
        for (Pointer p = store.First(1); ChainStore::IsEventPointer(p); p = store.Event(p).Next) {
            const ChainEvent& e = store.Event(p);
            rows.push_back(std::to_string(e.Ticks) + " " + std::to_string(e.Status) + " " +
                           std::to_string(e.Data1) + " " + e.Text);
        }
        return rows;
    }
};

struct ProgramCase {
    std::vector<std::string> main;
    std::vector<std::string> output;  // the console lines of the run
};

class ClockProgramTest : public ClockTimeTest, public ::testing::WithParamInterface<ProgramCase> {};

// Runs one case's Main, compares every console line, and then checks that the store is still whole
// after the run.
TEST_P(ClockProgramTest, Prints) {
    Run(GetParam().main);
    EXPECT_EQ(Output(), GetParam().output);
    ExpectStoreIntact(store);
}

// In the first case the note shows Type 1 and Microseconds 0, and the untexted tempo at 960 shows
// 60 and 1000000. Halving 500001 gives 250000 by integer division, and 60000000 / 250000 = 240.
// Setting Databyte1 to 100 gives 60000000 / 100 = 600000. Setting it to 1 gives 60000000, and
// Microseconds 0 fails the range check. On the note at 480, Microseconds and Databyte1 are set
// freely and the text stays empty.
INSTANTIATE_TEST_SUITE_P(
    ExactTempo, ClockProgramTest,
    ::testing::Values(
        // The kept microseconds; a tempo without them has those of its Databyte1.
        ProgramCase{{"SETEVENT 1", "SETNEXTEVENT", "DISPLAY Microseconds Databyte1 Text",
                     "SETNEXTEVENT", "DISPLAY Type Microseconds", "SETNEXTEVENT", "SETNEXTEVENT",
                     "DISPLAY Databyte1 Microseconds"},
                    {"500001 120 07 A1 21 ", "1 0 ", "60 1000000 "}},
        ProgramCase{{"SETEVENT 1", "SETNEXTEVENT", "LET Microseconds = Microseconds / 2",
                     "DISPLAY Microseconds Databyte1 Text"},
                    {"250000 240 03 D0 90 "}},
        ProgramCase{{"SETEVENT 1", "SETNEXTEVENT", "LET Databyte1 = 100",
                     "DISPLAY Microseconds Databyte1 Text"},
                    {"600000 100 09 27 C0 "}},
        // The slowest tempo needs a fourth byte.
        ProgramCase{
            {"SETEVENT 1", "SETNEXTEVENT", "LET Databyte1 = 1", "DISPLAY Microseconds Text"},
            {"60000000 03 93 87 00 "}},
        ProgramCase{{"SETEVENT 1", "SETNEXTEVENT", "LET Microseconds = 0"},
                    {"***Error*** Microseconds 0 is outside 1 to 16777215 in Main line 3: LET "
                     "Microseconds = 0"}},
        // Other events: Microseconds is a number like any other.
        ProgramCase{{"SETEVENT 1", "SETNEXTEVENT", "SETNEXTEVENT", "LET Microseconds = 7",
                     "LET Databyte1 = 61", "DISPLAY Microseconds Databyte1 Text"},
                    {"7 61  "}}));

// From 1440 the 60 ticks to 1500 take 125 ms at 1000 ms a beat, giving 2125. TICKSTOMS 2400 adds
// 480 ticks at 250 ms a beat to 3000, giving 3250, and MSTOTICKS maps 3250 back to 2400. MSTOTICKS
// 1500 is 1000 ms to tick 960 plus 500 ms, or half a 480-tick beat, giving 1200. Setting the
// note's Milliseconds to 2500 is 500 ms past tick 1440, which is 240 ticks, so the note lands at
// 1680. That is three and a half beats, so beat 4, tick 240, of measure 1.
INSTANTIATE_TEST_SUITE_P(
    Milliseconds, ClockProgramTest,
    ::testing::Values(
        // 480 ticks at 500001 us, 480 at 500001, then 60 per minute, then 240.
        ProgramCase{{"SETEVENT 1", "SETNEXTEVENT", "DOWHILE Pointer > 20",
                     "DISPLAY Ticks Milliseconds", "SETNEXTEVENT", "LOOP"},
                    {"0 0 ", "480 500 ", "720 750 ", "960 1000 ", "1440 2000 ", "1500 2125 ",
                     "1920 3000 "}},
        ProgramCase{
            {"LET Chain = 1", "DECLARE T NUMERIC", "DECLARE K NUMERIC", "LET T = TICKSTOMS 2400",
             "LET K = MSTOTICKS T", "DISPLAY T K", "LET K = MSTOTICKS 1500", "DISPLAY K"},
            {"3250 2400 ", "1200 "}},
        ProgramCase{{"LET Chain = 1", "DECLARE T NUMERIC", "LET T = TICKSTOMS -1"},
                    {"***Error*** TICKSTOMS: -1 is below 0 in Main line 3: LET T = TICKSTOMS -1"}},
        ProgramCase{{"LET Chain = 99", "DECLARE T NUMERIC", "LET T = MSTOTICKS 5"},
                    {"***Error*** MSTOTICKS: Chain 99 is not a chain of events (1 to 98) in Main "
                     "line 3: LET T = MSTOTICKS 5"}},
        ProgramCase{{"LET Chain = 1", "DECLARE T NUMERIC", "LET T = MSTOTICKS 2147483647"},
                    {"***Error*** Overflow: MSTOTICKS gives a number outside -2147483648 to "
                     "2147483647 in Main line 3: LET T = MSTOTICKS 2147483647"}},
        // Setting Milliseconds sets Ticks and the bar position; setting Ticks sets Milliseconds.
        ProgramCase{{"SETEVENT 1", "SETNEXTEVENT", "SETNEXTEVENT", "LET Milliseconds = 2500",
                     "DISPLAY Ticks Measure BeatInMeasure TickInBeat", "LET Ticks = 960",
                     "DISPLAY Milliseconds", "LET Milliseconds = -1"},
                    {"1680 1 4 240 ", "1000 ",
                     "***Error*** Milliseconds -1 is below 0 in Main line 8: LET Milliseconds = "
                     "-1"}}));

TEST_F(ClockTimeTest, SettingMillisecondsMovesTheEventAndTempoChangesMoveTheMap) {
    // The first note goes to 2.5 s; then the tempo at 960 doubles, and the second note, read
    // after UPDATECHAINS, lies earlier in clock time.
    Run({"SETEVENT 1", "SETNEXTEVENT", "SETNEXTEVENT", "LET Milliseconds = 2500", "UPDATEEVENT",
         "SETNEXTEVENT", "SETNEXTEVENT", "LET Microseconds = Microseconds / 2", "UPDATEEVENT",
         "UPDATECHAINS", "SETEVENT 1", "SETNEXTEVENT", "DOWHILE Pointer > 20",
         "DISPLAY Ticks Milliseconds", "SETNEXTEVENT", "LOOP"});
    // With the tempo at 960 halved to 500000 microseconds, a 480-tick beat takes 500 ms. So 1440
    // reads 1500, 1500 reads 1562.5 rounded to 1563, 1680 reads 1750, and 1920 reads 2000. The
    // moved note now stands at 1680, and two events share tick 1920.
    EXPECT_EQ(Output(), (std::vector<std::string>{"0 0 ", "960 1000 ", "1440 1500 ", "1500 1563 ",
                                                  "1680 1750 ", "1920 2000 ", "1920 2000 "}));
    // The second event of the chain is the tempo at 960. It now reads 120 in Databyte1, with its
    // text rewritten.
    EXPECT_EQ(Chain1()[1], "960 81 120 07 A1 20 ");
}

// Once declared, Milliseconds and Microseconds are the program's own variables. Assigning them
// leaves the current tempo event at Ticks 0 with Databyte1 120.
TEST_F(ClockTimeTest, AProgramThatDeclaresTheNamesKeepsItsOwnVariables) {
    Run({"DECLARE Milliseconds NUMERIC", "DECLARE Microseconds STRING", "SETEVENT 1",
         "SETNEXTEVENT", "LET Milliseconds = 7", "LET Microseconds = 'mine'",
         "DISPLAY Milliseconds Microseconds Ticks Databyte1"});
    EXPECT_EQ(Output(), (std::vector<std::string>{"7 mine 0 120 "}));
}

struct FunctionCase {
    std::string let;       // assigns N (NUMERIC) or S (STRING)
    std::string expected;  // the value, or the run-time error's message
};

class TextFunctionTest : public LangTest, public ::testing::WithParamInterface<FunctionCase> {};

TEST_P(TextFunctionTest, Computes) {
    Run({"DECLARE N NUMERIC", "DECLARE S STRING", "DECLARE Word STRING", "LET Word = 'abc'",
         GetParam().let, "DISPLAY N S"});
    const std::vector<std::string> output = Output();
    ASSERT_EQ(output.size(), 1u);
    if (output[0].starts_with("***Error*** ")) {
        EXPECT_EQ(output[0],
                  "***Error*** " + GetParam().expected + " in Main line 5: " + GetParam().let);
        return;
    }
    // Only a LET S case checks the text S; every other case checks the number N, printed with
    // to_string.
    EXPECT_EQ(GetParam().let.starts_with("LET S") ? String("S") : std::to_string(Number("N")),
              GetParam().expected);
}

// NUMBER reads the leading integer, so '12abc' gives 12 and '2.5' gives 2. A leading &H reads hex,
// so '&H7F' gives 127. Text with no leading number is a run-time error.
INSTANTIATE_TEST_SUITE_P(
    NumbersAndTexts, TextFunctionTest,
    ::testing::Values(FunctionCase{"LET S = TEXT -42", "-42"}, FunctionCase{"LET S = TEXT 0", "0"},
                      FunctionCase{"LET S = TEXT -2147483648", "-2147483648"},
                      FunctionCase{"LET S = TEXT ( 6 * 7 )", "42"},
                      FunctionCase{"LET N = NUMBER '-17'", "-17"},
                      FunctionCase{"LET N = NUMBER '12abc'", "12"},
                      FunctionCase{"LET N = NUMBER '2.5'", "2"},
                      FunctionCase{"LET N = NUMBER '&H7F'", "127"},
                      FunctionCase{"LET N = NUMBER Word", "NUMBER: 'abc' is no number"},
                      FunctionCase{"LET N = NUMBER ''", "NUMBER: '' is no number"}));

// Key 0 and key 127 under each setting, and the keys outside.
struct NoteNameCase {
    // Selects which octave number key 60 is named with; the interpreter is given it through
    // SetMiddleC before the run.
    MiddleC middle;
    std::vector<std::string> output;
};

class NoteNameTest : public LangTest, public ::testing::WithParamInterface<NoteNameCase> {};

TEST_P(NoteNameTest, NamesKeysFromTheMiddleC) {
    interpreter.SetMiddleC(GetParam().middle);
    Run({"DECLARE S STRING", "DECLARE K NUMERIC", "LET S = NOTENAME 0", "DISPLAY S",
         "LET S = NOTENAME 60", "DISPLAY S", "LET S = NOTENAME 127", "DISPLAY S", "LET K = 128",
         "LET S = NOTENAME K"});
    EXPECT_EQ(Output(), GetParam().output);
}

// Each setting moves every octave number by one. For example, key 60 is C3, C4 or C5, and key 127
// is G8, G9 or G10.
INSTANTIATE_TEST_SUITE_P(
    MiddleCSettings, NoteNameTest,
    ::testing::Values(
        NoteNameCase{MiddleC::kC3,
                     {"C-2 ", "C3 ", "G8 ",
                      "***Error*** NOTENAME: 128 is outside 0 to 127 in Main line 10: LET S = "
                      "NOTENAME K"}},
        NoteNameCase{MiddleC::kC4,
                     {"C-1 ", "C4 ", "G9 ",
                      "***Error*** NOTENAME: 128 is outside 0 to 127 in Main line 10: LET S = "
                      "NOTENAME K"}},
        NoteNameCase{MiddleC::kC5,
                     {"C0 ", "C5 ", "G10 ",
                      "***Error*** NOTENAME: 128 is outside 0 to 127 in Main line 10: LET S = "
                      "NOTENAME K"}}));

class NoteNameRangeTest : public LangTest {};

TEST_F(NoteNameRangeTest, NegativeKeyHasNoName) {
    Run({"DECLARE S STRING", "LET S = NOTENAME -1"});
    EXPECT_EQ(Output(), (std::vector<std::string>{
                            "***Error*** NOTENAME: -1 is outside 0 to 127 in Main line 2: LET S = "
                            "NOTENAME -1"}));
}

}  // namespace
}  // namespace elq::test
