/*
 * Builds a fresh program document with empty sections and every control set to its defaults.
 */
#include "lang/documents/program_document.h"

namespace elq::lang {

ControlSetting DefaultControlSetting(int control) {
    ControlSetting setting;
    // Only the label is set here; Initial 64, Minimum 0 and Maximum 127 come from the member
    // initializers.
    setting.Label = "Ctrl-" + std::to_string(control);
    return setting;
}

ProgramDocument NewProgramDocument() {
    ProgramDocument document;
    for (int n = 1; n <= kControlCount; ++n) {
        // Control n goes into slot n - 1.
        document.ControlSettings[static_cast<size_t>(n - 1)] = DefaultControlSetting(n);
    }
    return document;
}

}  // namespace elq::lang
