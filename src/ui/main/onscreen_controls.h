// The five on-screen controls without the screen: their settings (part of the program
// document), the values they show, and what presses, drags, releases and double clicks do.
// A control whose range is 0..1 is a switch that a press toggles. Vertical positions are in
// twips inside the value field; a drag of 27 twips up is one step, and 127 steps span the
// range.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "lang/documents/program_document.h"

namespace elq::ui {

using ControlSettings = std::array<lang::ControlSetting, lang::kControlCount>;

constexpr int kDragStepTwips = 27;
constexpr int kDragSteps = 127;

// The action numbers the Mouse section sees in ControlAction.
enum ControlActionCode { kControlPress = 1, kControlDrag = 2, kControlRelease = 3 };

// The drag state, one for all five controls.
struct ControlDrag {
    int32_t DragStartY = 0;
    int32_t DragStartValue = 0;
    bool Dragging = false;
};

// The value a drag from startY to y shows: whole steps of the distance moved up (truncated
// toward zero), each 1/127 of the range, added to startValue, rounded to the nearest and kept
// within the range. Exact for any 32-bit range.
int32_t DraggedValue(const lang::ControlSetting& setting, int32_t startValue, int32_t startY,
                     double y);

// The settings dialog's texts read as a setting: the label trimmed of blanks; each number the
// text's leading number (0 without one), rounded half to even and kept within 32 bits; the
// minimum lowered to the maximum and the initial value kept within both.
lang::ControlSetting SettingFromTexts(std::string_view label, std::string_view initial,
                                      std::string_view minimum, std::string_view maximum);

class OnScreenControls {
  public:
    // Default settings, each control showing its initial value.
    OnScreenControls();

    // A program was created or opened: every control shows its label and initial value.
    void SetSettings(const ControlSettings& settings);
    const ControlSettings& Settings() const { return settings_; }
    const lang::ControlSetting& Setting(int control) const;
    // OK in the settings dialog: control n takes setting and shows its initial value.
    void ApplySetting(int control, const lang::ControlSetting& setting);

    // Controls are numbered 1..5.
    int32_t Value(int control) const;
    // A program assigned ControlValue@n.
    void SetValue(int control, int32_t value);
    bool IsSwitch(int control) const;

    // Each returns the value the control shows afterwards, for the Mouse section.
    // A press starts a drag; a switch toggles.
    int32_t Press(int control, double y);
    // Nothing (nullopt) unless a drag is on; a switch keeps its value.
    std::optional<int32_t> Drag(int control, double y);
    int32_t Release(int control);
    // The second press of a double click: a switch toggles, no drag starts.
    int32_t DoubleClick(int control);
    // Wheel notches or arrow keys: steps whole drag steps (up when positive). Steps in a row
    // on one control add up as one drag from the value they started at, so a small range
    // moves as it does under the mouse; reaching an end starts afresh from there. A switch
    // turns on going up and off going down.
    int32_t Step(int control, int steps);

    const ControlDrag& DragState() const { return drag_; }

  private:
    int32_t& ValueOf(int control);
    void Toggle(int control);

    // The steps in a row so far: they count from startValue while the control shows lastValue.
    struct StepRun {
        int control = 0;
        int32_t startValue = 0;
        int32_t lastValue = 0;
        int64_t steps = 0;
    };

    ControlSettings settings_;
    std::array<int32_t, lang::kControlCount> values_{};
    ControlDrag drag_;
    StepRun step_run_;
};

}  // namespace elq::ui
