// PC keys as programs see them: the virtual-key codes of KeyNumber (A-Z 65-90, 0-9 48-57,
// F1-F24 112-135, arrows 37-40, ...), made from Qt's key codes with the shift state ignored,
// so that a program reacts to the same numbers on every system.
#pragma once

#include <Qt>

namespace elq::ui {

// The virtual-key code of a Qt key, or -1 for a key that has none. keypad tells the number
// pad's keys apart from the main keyboard's.
int VirtualKeyFromQt(int qtKey, bool keypad);

}  // namespace elq::ui
