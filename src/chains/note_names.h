// Names of keys ("C4", "F#3"): the pitch class, then the octave, counted so that key 60 (middle
// C) is in the octave the user chose. The windows and the language name keys only through here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace elq {

// The octave middle C is counted in.
enum class MiddleC { kC3 = 3, kC4 = 4, kC5 = 5 };

constexpr MiddleC kDefaultMiddleC = MiddleC::kC4;

// "C4" for key 60 under kC4 ("C3", "C5" under the others). Keys outside 0..127 (possible from
// a program) are named by the same rule: -1 is "B-2" under kC4.
std::string NoteName(int key, MiddleC middle);

// "C3", "C4" or "C5" (any case, blanks around) as a setting; nothing for any other text.
std::optional<MiddleC> MiddleCFromText(std::string_view text);
// "C3", "C4" or "C5".
const char* MiddleCText(MiddleC middle);

}  // namespace elq
