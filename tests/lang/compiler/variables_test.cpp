// The variable table, operand forms (names, Name@index, constants) and plain assignment.
#include <gtest/gtest.h>

#include "lang/compiler/variables.h"
#include "lang/lang_fixture.h"

namespace elq::test {
namespace {

using lang::AddConstant;
using lang::LookupVariable;
using lang::VariableTable;
using lang::VarType;

// A new table already holds the system variables, so Count equals kSystemVariableCount before
// anything is added. String and numeric system variables are mixed, as slots 2 and 13 show.
TEST(VariableTableTest, SystemVariablesFillTheFirstSlots) {
    VariableTable vars;
    EXPECT_EQ(vars.Count(), lang::kSystemVariableCount);
    EXPECT_EQ(vars[1].Name, "FileName");
    EXPECT_EQ(vars[2].Type, VarType::kString);
    EXPECT_EQ(vars[13].Name, "Text");
    EXPECT_EQ(vars[13].Type, VarType::kString);
    EXPECT_EQ(vars[27].Name, "Tempo");
    EXPECT_EQ(vars[32].Name, "ControlValue");
    EXPECT_EQ(vars[lang::kSlotPartialLoad].Name, "PartialLoad");
    // Lookup ignores case and returns the slot where a name starts. ControlValue starts at slot
    // 28, and slot 32, which carries the same name, is the last of its five elements
    // (ControlValue@1 to @5).
    EXPECT_EQ(LookupVariable(vars, "controlvalue").slot, 28);
    EXPECT_EQ(LookupVariable(vars, "ticks").slot, 14);
}

// AddConstant returns the new slot, or a negative code with nothing added: -1 for a quote that is
// never closed and -2 for a word that is not a number. Digits are read up to the first other
// character (12abc gives 12), and &H and &O read hex and octal. Halves go to the even neighbour
// (2.5 gives 2, 3.5 gives 4), and 9E99 and -9E99 stop at the int32 limits. A lone 0 is accepted,
// while 00, -0 and 0.0 are not.
TEST(VariableTableTest, ConstantsAreReadAsNumbersOrQuotedText) {
    struct Case {
        const char* word;
        int32_t result;  // a code, or 0 for a new numeric constant with value
        int32_t value;
    };
    const Case cases[] = {
        {"12abc", 0, 12},        {"&H90", 0, 144}, {"&O17", 0, 15}, {"2.5", 0, 2},
        {"3.5", 0, 4},           {"-7", 0, -7},    {"0", 0, 0},     {"1E3", 0, 1000},
        {"0x10", -2, 0},         {"00", -2, 0},    {"-0", -2, 0},   {"0.0", -2, 0},
        {"abc", -2, 0},          {"'", -1, 0},     {"'abc", -1, 0}, {"9E99", 0, INT32_MAX},
        {"-9E99", 0, INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // A fresh table for each case, so an accepted constant always takes the first slot after
        // the system variables.
        VariableTable vars;
        const int32_t slot = AddConstant(vars, c.word);
        if (c.result < 0) {
            EXPECT_EQ(slot, c.result);
            EXPECT_EQ(vars.Count(), lang::kSystemVariableCount);
            continue;
        }
        ASSERT_EQ(slot, lang::kSystemVariableCount + 1);
        EXPECT_EQ(vars[slot].Type, VarType::kNumeric);
        EXPECT_EQ(vars[slot].NumberValue, c.value);
        EXPECT_EQ(vars[slot].Name, "");
    }
    VariableTable vars;
    // The quotes are not part of the stored text, and two quotes with nothing between give an
    // empty string.
    EXPECT_EQ(vars[AddConstant(vars, "'a b'")].StringValue, "a b");
    EXPECT_EQ(vars[AddConstant(vars, "''")].StringValue, "");
    // Each call adds its own slot, even for the same word.
    EXPECT_NE(AddConstant(vars, "1"), AddConstant(vars, "1"));  // never shared
}

// LookupVariable splits Name@index into slot (the array) and index (a slot holding the index
// value); 0 in either means none.
TEST(VariableTableTest, AtFormsNameAnIndexVariableOrNumber) {
    VariableTable vars;
    const int32_t notes = vars.Add("Notes", VarType::kNumeric);
    // A second Notes; the lookups below return the first one, notes.
    vars.Add("Notes", VarType::kNumeric);
    const int32_t i = vars.Add("I", VarType::kNumeric);
    EXPECT_EQ(LookupVariable(vars, "notes@i").slot, notes);
    EXPECT_EQ(LookupVariable(vars, "notes@i").index, i);
    // Blanks around a number after @ are skipped, and the number becomes a constant slot whose
    // value is the index.
    const lang::OperandRef numbered = LookupVariable(vars, "Notes@ 3 ");
    EXPECT_EQ(numbered.slot, notes);
    EXPECT_EQ(vars[numbered.index].NumberValue, 3);
    // Notes@0 still gets a constant slot holding 0; the range is checked only when the program
    // runs, which refuses index 0.
    const lang::OperandRef zero = LookupVariable(vars, "Notes@0");
    ASSERT_NE(zero.index, 0);  // an index all the same, outside every array
    EXPECT_EQ(vars[zero.index].NumberValue, 0);
    // Nothing after @ leaves the index at 0, nothing before it finds no slot, and an unknown name
    // gives slot 0.
    EXPECT_EQ(LookupVariable(vars, "Notes@").index, 0);
    EXPECT_EQ(LookupVariable(vars, "@Notes").slot, 0);
    EXPECT_EQ(LookupVariable(vars, "nothing").slot, 0);
}

class AssignmentTest : public LangTest {};

// Notes@k is slot notes + k - 1: @1 is at notes, @3 at notes + 2 (7, then 7 + 1 = 8 through I =
// 3), and @16 at notes + 15. X, declared right after the 16 elements, stays 0. Writing
// ControlValue@5 reports control 5 with value 9 to the host.
TEST_F(AssignmentTest, ArraysAddressTheirOwnElements) {
    Run({"DECLARE Notes NUMERIC 16", "DECLARE X NUMERIC", "DECLARE I NUMERIC", "LET I = 3",
         "LET Notes@3 = 7", "LET Notes@I = ADD Notes@I 1", "LET Notes@16 = 5", "LET Notes@1 = 2",
         "LET ControlValue@5 = 9"});
    const int32_t notes = Slot("Notes");
    EXPECT_EQ(vars()[notes].NumberValue, 2);
    EXPECT_EQ(vars()[notes + 2].NumberValue, 8);
    EXPECT_EQ(vars()[notes + 15].NumberValue, 5);
    EXPECT_EQ(Number("X"), 0);
    EXPECT_EQ(host.shownControls, (std::vector<std::pair<int, int32_t>>{{5, 9}}));
}

// An index outside the declared count once reached the variables next to the array, strings
// included; now every read and write through it ends the run and leaves them alone.
TEST_F(AssignmentTest, IndexOutsideTheArrayEndsTheRun) {
    struct Case {
        std::string line;
        std::string error;
    };
    // Each scalar counts as an array of one (S, Channel), and ranges start at 1, so 0 and -1 are
    // outside. The same check covers reads, writes, expressions, conditions, DISPLAY and INPUT.
    const Case cases[] = {
        {"LET A@5 = 1", "Index 5 is outside A (1 to 4)"},
        {"LET A@0 = 1", "Index 0 is outside A (1 to 4)"},
        {"LET A@-1 = 1", "Index -1 is outside A (1 to 4)"},
        {"LET A@I = 1", "Index 5 is outside A (1 to 4)"},
        {"LET X = A@I", "Index 5 is outside A (1 to 4)"},
        {"LET X = ADD A@I 1", "Index 5 is outside A (1 to 4)"},
        {"LET X = A@I * 2 + 1", "Index 5 is outside A (1 to 4)"},
        {"IF A@I = 0", "Index 5 is outside A (1 to 4)"},
        {"IF A@I = 0 AND X = 0", "Index 5 is outside A (1 to 4)"},
        {"DISPLAY A@I", "Index 5 is outside A (1 to 4)"},
        {"INPUT A@I", "Index 5 is outside A (1 to 4)"},
        {"LET X = I + A@900", "Index 900 is outside A (1 to 4)"},
        {"LET S = S@2", "Index 2 is outside S (1 to 1)"},
        {"LET X = Channel@2", "Index 2 is outside Channel (1 to 1)"},
        {"LET ControlValue@6 = 1", "Index 6 is outside ControlValue (1 to 5)"},
        {"IF Name@I = ''", "Index 5 is outside Name (1 to 2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> lines = {"DECLARE A NUMERIC 4",
                                          "DECLARE S STRING",
                                          "DECLARE X NUMERIC",
                                          "DECLARE Name STRING 2",
                                          "DECLARE I NUMERIC",
                                          "LET I = 5",
                                          c.line};
        // An IF on its own would not compile, so its ENDIF is added.
        if (c.line.starts_with("IF")) lines.push_back("ENDIF");
        Run(lines);
        const std::string where = " in Main line 7: " + c.line;
        EXPECT_EQ(Output(), std::vector<std::string>{"***Error*** " + c.error + where});
        // S is declared right after A, and X after it; both keeping their start values shows the
        // stray index reached neither.
        EXPECT_EQ(String("S"), "");
        EXPECT_EQ(Number("X"), 0);
    }
}

// &H10 is read as hex 16, and the system variable Track takes an assignment like a declared one.
TEST_F(AssignmentTest, PlainAssignmentCopiesValues) {
    Run({"DECLARE S STRING", "DECLARE T STRING", "DECLARE N NUMERIC", "LET S = 'Big Band'",
         "LET T = S", "LET N = &H10", "LET Track = N"});
    EXPECT_EQ(String("T"), "Big Band");
    EXPECT_EQ(Number("N"), 16);
    EXPECT_EQ(Number("Track"), 16);
}

// Blanks around the text are trimmed and a / is added when missing. An empty name stays empty, and
// a name that already ends in / gets no second one.
TEST_F(AssignmentTest, FolderNameGetsItsFinalSlash) {
    Run({"LET FolderName = ' /music/midi '"});
    EXPECT_EQ(String("FolderName"), "/music/midi/");
    Run({"LET FolderName = ''"});
    EXPECT_EQ(String("FolderName"), "");
    Run({"LET FolderName = '/music/'", "LET FileName = 'x'"});
    EXPECT_EQ(String("FolderName"), "/music/");
}

// Assigning Chain copies that chain's header fields into Division and FileType. Chain 500 stops
// the run at that line, so Track never becomes 77.
TEST_F(AssignmentTest, ChainLoadsItsHeaderValues) {
    store.Header(3).Division = 96;
    store.Header(3).FileType = 1;
    Run({"LET Chain = 3"});
    EXPECT_EQ(Number("Division"), 96);
    EXPECT_EQ(Number("FileType"), 1);
    Run({"LET Chain = 500", "LET Track = 77"});
    EXPECT_NE(Number("Track"), 77);  // run-time error before it
}

// With 480 ticks per beat, Ticks 960 is two whole beats in, which is beat 3 of measure 1 at tick
// 0. The other way round, measure 2, beat 2, tick 5 gives 4 * 480 + 480 + 5 = 2405 ticks, a
// measure counted as four beats. Adding 480 ticks moves to beat 3 and keeps tick 5.
TEST_F(AssignmentTest, TicksAndBarPositionFollowEachOther) {
    store.Header(1).Division = 480;
    Run({"LET Chain = 1", "LET Ticks = 960"});
    EXPECT_EQ(Number("Measure"), 1);
    EXPECT_EQ(Number("BeatInMeasure"), 3);
    EXPECT_EQ(Number("TickInBeat"), 0);
    Run({"LET Chain = 1", "LET Measure = 2", "LET BeatInMeasure = 2", "LET TickInBeat = 5",
         "DECLARE T NUMERIC", "LET T = Ticks", "LET Ticks = ADD Ticks 480"});
    EXPECT_EQ(Number("T"), 4 * 480 + 480 + 5);
    EXPECT_EQ(Number("BeatInMeasure"), 3);
    EXPECT_EQ(Number("TickInBeat"), 5);
}

// Names before the type share it, and a count makes each one an array: A and B get three slots
// each, with B starting at a + 3. Values after = fill the slots in order across all the names, so
// P gets 1 and 2 and Q gets 3 and -2147483648. Text after ; is a comment, and DrumMap@8 is the
// eighth value, 48.
TEST_F(AssignmentTest, DeclareTakesSeveralNamesAndInitialValues) {
    Run({"DECLARE Low High Count NUMERIC", "DECLARE A B STRING 3",
         "DECLARE DrumMap NUMERIC 10 = 36 38 42 46 49 51 45 48 50 52 ; past 13 words",
         "DECLARE Names STRING 3 = 'C' 'C#' 'D flat'", "DECLARE X NUMERIC = -5",
         "DECLARE P Q NUMERIC 2 = 1 2 +3 -2147483648", "LET Count = DrumMap@8", "LET B@3 = Names@3",
         "DISPLAY Low High Count B@3 X Q@2"});
    EXPECT_EQ(Output(), std::vector<std::string>{"0 0 48 D flat -5 -2147483648 "});
    const int32_t a = Slot("A");
    EXPECT_EQ(vars()[a].Elements, 3);
    EXPECT_EQ(vars()[a].Type, VarType::kString);
    EXPECT_EQ(vars()[a + 3].Name, "B");
    EXPECT_EQ(vars()[a + 3].Elements, 3);
    EXPECT_EQ(vars()[Slot("Names") + 1].StringValue, "C#");
    EXPECT_EQ(vars()[Slot("P") + 1].NumberValue, 2);
    EXPECT_EQ(vars()[Slot("Q")].NumberValue, 3);
}

// Each run first puts back the declared values: the first run leaves Map at 8 and 0, yet the next
// run shows 7 9 again. Output keeps the lines of earlier runs, so run k expects k + 1 lines.
TEST_F(AssignmentTest, InitialValuesHoldAtTheStartOfEveryRun) {
    ASSERT_TRUE(Compile({"DECLARE Map NUMERIC 2 = 7 9", "DISPLAY Map@1 Map@2",
                         "LET Map@1 = Map@1 + 1", "LET Map@2 = 0"})
                    .ok());
    for (int run = 0; run < 2; ++run) {
        interpreter.Run();
        EXPECT_EQ(Output(), std::vector<std::string>(static_cast<size_t>(run) + 1, "7 9 "));
    }
}

// ControlValue@3 reads the host's third control, 3. Only the write is shown on a control, as (2,
// 100).
TEST_F(AssignmentTest, ControlValuesShowOnTheControls) {
    host.controls = {1, 2, 3, 4, 5};
    Run({"DECLARE A NUMERIC", "LET A = ControlValue@3", "LET ControlValue@2 = 100"});
    EXPECT_EQ(Number("A"), 3);
    EXPECT_EQ(host.shownControls, (std::vector<std::pair<int, int32_t>>{{2, 100}}));
}

}  // namespace
}  // namespace elq::test
