/*
 * Converts between keys and names, and between the MiddleC setting and its text; NoteName splits a
 * key into pitch class and octave, then moves the octave by the chosen middle C.
 */
#include "chains/note_names.h"

#include <array>
#include <cctype>

namespace elq {

std::string NoteName(int key, MiddleC middle) {
    static constexpr std::array<const char*, 12> kNames = {"C",  "C#", "D",  "Eb", "E",  "F",
                                                           "F#", "G",  "G#", "A",  "Bb", "B"};
    // Floor division keeps keys below 0 inside the table.
    const int octave = key >= 0 ? key / 12 : -((11 - key) / 12);
    const int shift = 5 - static_cast<int>(middle);  // key 60 lies in octave 5 of key / 12
    // Key -1 under kC4: octave -1, index 11 gives "B", and -1 - 1 gives "B-2"; key 60: octave 5,
    // index 0, 5 - 1 gives "C4".
    return kNames[static_cast<size_t>(key - octave * 12)] + std::to_string(octave - shift);
}

std::optional<MiddleC> MiddleCFromText(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    // Only the letter is upper-cased, so "c4" passes; a text of any other length fails before
    // text[1] is read.
    if (text.size() != 2 || std::toupper(static_cast<unsigned char>(text[0])) != 'C')
        return std::nullopt;
    switch (text[1]) {
        case '3':
            return MiddleC::kC3;
        case '4':
            return MiddleC::kC4;
        case '5':
            return MiddleC::kC5;
        default:
            return std::nullopt;
    }
}

const char* MiddleCText(MiddleC middle) {
    switch (middle) {
        case MiddleC::kC3:
            return "C3";
        case MiddleC::kC5:
            return "C5";
        case MiddleC::kC4:
            break;
    }
    // kC4, and any value that matches no enumerator, gives "C4".
    return "C4";
}

}  // namespace elq
