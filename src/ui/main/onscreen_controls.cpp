/*
 * Keeps the five controls' settings and values and turns mouse, wheel and key input into new
 * values. Press records where a drag starts and toggles a switch, Drag recomputes the value from
 * that start through DraggedValue, and Release ends the drag. Step reuses DraggedValue with its
 * own run state, so steps in a row count from one start. One drag state serves all controls.
 */
#include "ui/main/onscreen_controls.h"

#include <algorithm>
#include <limits>
#include <string>

#include "base/numbers.h"

namespace elq::ui {

namespace {

constexpr double kMaxDragTwips = 1e9;  // far beyond any screen; keeps the sums in 64 bits

size_t Index(int control) {
    // A control number out of range is clamped to the first or last control rather than read past
    // the array.
    return static_cast<size_t>(std::clamp(control, 1, lang::kControlCount) - 1);
}

// numerator / denominator (> 0) rounded to the nearest whole number. With the odd
// denominator 127 an exact half cannot occur.
int64_t DivideRounded(int64_t numerator, int64_t denominator) {
    // Adding the denominator to twice the numerator adds a half: 200 / 127 gives 527 / 254, which
    // is 2, the nearest whole number to 1.575.
    const int64_t twice = 2 * numerator + denominator;
    const int64_t divisor = 2 * denominator;
    int64_t quotient = twice / divisor;
    // Integer division truncates toward zero, so a negative sum goes one lower: -200 gives -273 /
    // 254 = -1, then -2, the nearest to -1.575.
    if (twice % divisor != 0 && twice < 0) --quotient;  // floor
    return quotient;
}

int32_t WithinRange(int64_t value, const lang::ControlSetting& setting) {
    value = std::min<int64_t>(value, setting.Maximum);
    value = std::max<int64_t>(value, setting.Minimum);
    return static_cast<int32_t>(value);
}

int32_t ReadWhole(std::string_view text) {
    const double value = RoundHalfEven(ReadLeadingNumber(text));
    constexpr double kLow = std::numeric_limits<int32_t>::min();
    constexpr double kHigh = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(value, kLow, kHigh));
}

std::string_view TrimBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

int32_t DraggedValue(const lang::ControlSetting& setting, int32_t startValue, int32_t startY,
                     double y) {
    // The distance moved up is startY - y, and the division counts whole 27-twip steps toward
    // zero.
    const double moved = std::clamp(RoundHalfEven(startY - y), -kMaxDragTwips, kMaxDragTwips);
    const int64_t steps = static_cast<int64_t>(moved) / kDragStepTwips;
    const int64_t range = int64_t{setting.Maximum} - setting.Minimum;
    // Works in 127ths: start 10 on range 0..100 after 3 steps up gives (1270 + 300) / 127 = 12.36,
    // shown as 12.
    const int64_t value =
        DivideRounded(int64_t{startValue} * kDragSteps + steps * range, kDragSteps);
    return WithinRange(value, setting);
}

lang::ControlSetting SettingFromTexts(std::string_view label, std::string_view initial,
                                      std::string_view minimum, std::string_view maximum) {
    lang::ControlSetting setting;
    setting.Label = TrimBlanks(label);
    setting.Initial = ReadWhole(initial);
    setting.Minimum = ReadWhole(minimum);
    setting.Maximum = ReadWhole(maximum);
    // A reversed pair collapses to the maximum: minimum 10 and maximum 5 give 5..5.
    setting.Minimum = std::min(setting.Minimum, setting.Maximum);
    setting.Initial = WithinRange(setting.Initial, setting);
    return setting;
}

OnScreenControls::OnScreenControls() {
    SetSettings(lang::NewProgramDocument().ControlSettings);
}

void OnScreenControls::SetSettings(const ControlSettings& settings) {
    settings_ = settings;
    for (size_t i = 0; i < values_.size(); ++i)
        values_[i] = settings_[i].Initial;
    drag_.Dragging = false;
}

const lang::ControlSetting& OnScreenControls::Setting(int control) const {
    return settings_[Index(control)];
}

void OnScreenControls::ApplySetting(int control, const lang::ControlSetting& setting) {
    settings_[Index(control)] = setting;
    ValueOf(control) = setting.Initial;
}

int32_t OnScreenControls::Value(int control) const {
    return values_[Index(control)];
}

void OnScreenControls::SetValue(int control, int32_t value) {
    ValueOf(control) = value;
}

bool OnScreenControls::IsSwitch(int control) const {
    const lang::ControlSetting& setting = Setting(control);
    return setting.Minimum == 0 && setting.Maximum == 1;
}

int32_t OnScreenControls::Press(int control, double y) {
    drag_.DragStartY =
        static_cast<int32_t>(std::clamp(RoundHalfEven(y), -kMaxDragTwips, kMaxDragTwips));
    drag_.DragStartValue = Value(control);
    drag_.Dragging = true;
    Toggle(control);
    return Value(control);
}

std::optional<int32_t> OnScreenControls::Drag(int control, double y) {
    if (!drag_.Dragging) return std::nullopt;
    if (!IsSwitch(control)) {
        ValueOf(control) =
            DraggedValue(Setting(control), drag_.DragStartValue, drag_.DragStartY, y);
    }
    return Value(control);
}

int32_t OnScreenControls::Release(int control) {
    drag_.Dragging = false;
    return Value(control);
}

int32_t OnScreenControls::DoubleClick(int control) {
    Toggle(control);
    return Value(control);
}

int32_t OnScreenControls::Step(int control, int steps) {
    if (steps == 0) return Value(control);
    if (IsSwitch(control)) {
        ValueOf(control) = steps > 0 ? 1 : 0;
        return Value(control);
    }
    StepRun& run = step_run_;
    // A run goes on only on the same control while it shows the value the run last set. A change
    // from elsewhere (a drag, a program, another control) starts afresh from the current value.
    if (run.control != control || run.lastValue != Value(control)) {
        run = {control, Value(control), Value(control), 0};
    }
    run.steps += steps;
    const lang::ControlSetting& setting = Setting(control);
    // Steps become a drag of steps × 27 twips up from position 0. On range 0..10, each step adds
    // 10/127, so the value moves by 1 after 7 steps instead of every single step rounding to
    // nothing.
    const int32_t value =
        DraggedValue(setting, run.startValue, 0, -static_cast<double>(run.steps) * kDragStepTwips);
    // At an end the run restarts there, so steps pressed past the end need no undoing before
    // stepping back.
    if (value == setting.Minimum || value == setting.Maximum) run = {control, value, value, 0};
    run.lastValue = value;
    ValueOf(control) = value;
    return value;
}

int32_t& OnScreenControls::ValueOf(int control) {
    return values_[Index(control)];
}

void OnScreenControls::Toggle(int control) {
    if (IsSwitch(control)) ValueOf(control) = Value(control) != 0 ? 0 : 1;
}

}  // namespace elq::ui
