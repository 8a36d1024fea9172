// The program document: what the user edits and saves. Five section texts, whose lines are
// separated by CR LF as in the window's editor, and the settings of the five on-screen controls.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "lang/compiler/instruction.h"
#include "lang/compiler/variables.h"

namespace elq::lang {

// Settings of one on-screen control.
struct ControlSetting {
    std::string Label;
    int32_t Initial = 64;
    int32_t Minimum = 0;
    int32_t Maximum = 127;

    bool operator==(const ControlSetting&) const = default;
};

// The default settings of control number 1..5: label "Ctrl-" + number, 64 in 0..127.
ControlSetting DefaultControlSetting(int control);

struct ProgramDocument {
    std::array<std::string, kSectionCount> SectionTexts;
    // ControlSettings[0] belongs to control 1.
    std::array<ControlSetting, kControlCount> ControlSettings;

    bool operator==(const ProgramDocument&) const = default;
};

// Empty sections and default control settings.
ProgramDocument NewProgramDocument();

}  // namespace elq::lang
