/*
 * Checks how on-screen controls turn mouse drags, wheel or arrow steps, presses and double clicks
 * into values, and how a setting is read from four texts. DraggedValue is the pure mapping: each
 * 27 twips of upward movement from the press adds a 127th of the range, rounded and clamped.
 * OnScreenControls keeps a value per control number, 64 until a setting says otherwise. It
 * remembers the press position so that Drag measures from it until Release, and it treats a 0..1
 * setting as a switch.
 */
#include "ui/main/onscreen_controls.h"

#include <gtest/gtest.h>

#include <limits>

namespace elq::ui {
namespace {

using lang::ControlSetting;

ControlSetting Range(int32_t minimum, int32_t maximum) {
    return ControlSetting{"c", 0, minimum, maximum};
}

// Six steps on 0..10 add 60 / 127 = 0.47 and stay at 5, while seven add 0.55 and round to 6. On
// the whole 32-bit range a step is 4294967295 / 127 = 33818640.1, and moves of ±1e12 twips
// saturate at the limits rather than overflow.
TEST(DraggedValue, StepsOf27TwipsEachAHundredTwentySeventhOfTheRange) {
    constexpr int32_t kLow = std::numeric_limits<int32_t>::min();
    constexpr int32_t kHigh = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* name;
        ControlSetting setting;
        int32_t start;
        double up;  // twips moved up; negative moves down
        int32_t expected;
    };
    const Case cases[] = {
        {"ten steps up", Range(0, 127), 64, 270, 74},
        {"less than a step", Range(0, 127), 64, 26, 64},
        {"a step down", Range(0, 127), 64, -27, 63},
        {"less than a step down", Range(0, 127), 64, -26, 64},
        {"far down stops at the minimum", Range(0, 127), 64, -3000, 0},
        {"far up stops at the maximum", Range(0, 127), 64, 27 * 500, 127},
        {"0..10, six steps round down", Range(0, 10), 5, 27 * 6, 5},
        {"0..10, seven steps round up", Range(0, 10), 5, 27 * 7, 6},
        {"wide range", Range(-1000, 1000), 0, 27, 16},  // 2000 / 127 = 15.75
        {"wide range down", Range(-1000, 1000), 0, -27, -16},
        {"whole 32-bit range", Range(kLow, kHigh), 0, 27, 33818640},
        {"whole 32-bit range, far up", Range(kLow, kHigh), 0, 1e12, kHigh},
        {"whole 32-bit range, far down", Range(kLow, kHigh), 0, -1e12, kLow},
        {"start outside the range", Range(0, 127), 500, 0, 127},
        {"minimum above maximum", Range(10, 5), 7, 27, 10},
    };
    for (const Case& c : cases) {
        // The press is at y 1000 and the mouse at 1000 - up; screen y grows downward, so moving up
        // lowers it.
        EXPECT_EQ(DraggedValue(c.setting, c.start, 1000, 1000 - c.up), c.expected) << c.name;
    }
}

TEST(OnScreenControls, DragFollowsTheMouseFromThePress) {
    OnScreenControls controls;
    EXPECT_EQ(controls.Drag(1, 0), std::nullopt);  // no press yet
    EXPECT_EQ(controls.Press(1, 300), 64);
    EXPECT_EQ(controls.Drag(1, 300 - 270), 74);
    EXPECT_EQ(controls.Drag(1, 300 - 27), 65);  // measured from the press, not the last move
    // Release reports the final value and ends the drag, so a later Drag yields nullopt.
    EXPECT_EQ(controls.Release(1), 65);
    EXPECT_EQ(controls.Drag(1, 0), std::nullopt);
    EXPECT_EQ(controls.Value(1), 65);
    EXPECT_EQ(controls.Value(2), 64);
}

TEST(OnScreenControls, SwitchesToggleOnPressAndDoubleClickOnly) {
    OnScreenControls controls;
    controls.ApplySetting(5, ControlSetting{"On", 0, 0, 1});
    ASSERT_TRUE(controls.IsSwitch(5));
    // A switch flips on the press itself, from 0 to 1, and ignores drags.
    EXPECT_EQ(controls.Press(5, 100), 1);
    EXPECT_EQ(controls.Drag(5, -5000), 1);  // reported, unchanged
    EXPECT_EQ(controls.Release(5), 1);
    EXPECT_EQ(controls.DoubleClick(5), 0);
    EXPECT_FALSE(controls.DragState().Dragging);  // a double click starts no drag
    EXPECT_EQ(controls.Release(5), 0);
    controls.SetValue(5, 7);  // a program may show any value
    EXPECT_EQ(controls.Press(5, 0), 0);
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(controls.Value(n), 64);

    EXPECT_EQ(controls.DoubleClick(1), 64);  // not a switch
    // Only 0..1 makes a switch; 1..2, also two values, does not.
    controls.ApplySetting(1, ControlSetting{"r", 1, 1, 2});
    EXPECT_FALSE(controls.IsSwitch(1));
}

// Settings() counts from 0 while control numbers start at 1, so entry 1 is control 2. Setting it
// drops the 74 the drag left, shows the initial 100 and ends the drag.
TEST(OnScreenControls, NewSettingsShowTheirInitialValues) {
    OnScreenControls controls;
    controls.Press(2, 0);
    controls.Drag(2, -270);
    ControlSettings settings = controls.Settings();
    settings[1] = ControlSetting{"Volume", 100, 0, 127};
    controls.SetSettings(settings);
    EXPECT_EQ(controls.Value(2), 100);
    EXPECT_EQ(controls.Setting(2).Label, "Volume");
    EXPECT_EQ(controls.Setting(1).Label, "Ctrl-1");
    EXPECT_FALSE(controls.DragState().Dragging);
}

// The label is trimmed, halves round to even (2.5 to 2, 3.5 to 4), &H reads hex, letters after a
// number are ignored, empty text reads 0, huge values saturate, and the initial value is clamped
// into the range.
TEST(SettingFromTexts, ReadsNumbersAndKeepsThemInOrder) {
    constexpr int32_t kHigh = std::numeric_limits<int32_t>::max();
    constexpr int32_t kLow = std::numeric_limits<int32_t>::min();
    struct Case {
        const char* label;
        const char* initial;
        const char* minimum;
        const char* maximum;
        ControlSetting expected;
    };
    const Case cases[] = {
        {"  Fader 1  ", "50", "10", "letters", {"Fader 1", 0, 0, 0}},
        {"", "2.5", "0", "10", {"", 2, 0, 10}},
        {"x", "3.5", "0", "10", {"x", 4, 0, 10}},
        {"x", "&H10", "-3abc", "127", {"x", 16, -3, 127}},
        {"x", "200", "0", "127", {"x", 127, 0, 127}},
        {"x", "-5", "0", "127", {"x", 0, 0, 127}},
        {"x", "", "", "", {"x", 0, 0, 0}},
        {"x", "1e20", "-1e20", "1e20", {"x", kHigh, kLow, kHigh}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SettingFromTexts(c.label, c.initial, c.minimum, c.maximum), c.expected)
            << c.initial << " " << c.minimum << " " << c.maximum;
    }
}

}  // namespace
}  // namespace elq::ui

namespace elq::ui {
namespace {

// Step moves a control as a drag of 27 twips per step, continuing from earlier steps, so fractions
// below one value add up across calls.
TEST(OnScreenControls, WheelAndArrowStepsAddUpAsOneDrag) {
    OnScreenControls controls;
    EXPECT_EQ(controls.Step(1, 1), 65);
    EXPECT_EQ(controls.Step(1, 9), 74);  // as a drag of 270 twips from 64

    // 0..10 from 5: six single steps stay at 5, the seventh shows 6, as a drag does.
    controls.ApplySetting(2, lang::ControlSetting{"c", 5, 0, 10});
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(controls.Step(2, 1), 5) << i;
    EXPECT_EQ(controls.Step(2, 1), 6);

    // At an end, going further is lost and the first step back leaves it.
    EXPECT_EQ(controls.Step(1, 500), 127);
    // Steps past 127 are not kept, so one step back already gives 126.
    EXPECT_EQ(controls.Step(1, -1), 126);

    // A value set meanwhile (by a program) is where the next steps start.
    controls.SetValue(1, 10);
    EXPECT_EQ(controls.Step(1, -1), 9);

    controls.ApplySetting(3, lang::ControlSetting{"s", 0, 0, 1});
    // On a switch, steps clamp to 0..1 instead of flipping, so a second +1 stays at 1.
    EXPECT_EQ(controls.Step(3, 1), 1);
    EXPECT_EQ(controls.Step(3, 1), 1);
    EXPECT_EQ(controls.Step(3, -2), 0);
}

}  // namespace
}  // namespace elq::ui
