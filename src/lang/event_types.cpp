/*
 * Maps the program's event type numbers to MIDI status bytes and back, and classifies incoming
 * messages. Channel types index kChannelStatusBase by their own number. The six system types index
 * kSystemStatus by their offset from kTypeMidiContinue, so both tables depend on the order of the
 * type constants. It also normalizes hex text for SysEx data and says which types keep their text
 * plain.
 */
#include "lang/event_types.h"

#include <cctype>

namespace elq::lang {

namespace {

// Status high nibbles of the channel message types 1..7.
constexpr int32_t kChannelStatusBase[] = {0, 144, 128, 176, 192, 224, 160, 208};

// Status bytes of the system message types kTypeMidiContinue .. kTypeActiveSensing.
constexpr int32_t kSystemStatus[] = {251, 242, 243, 241, 246, 254};

int32_t TypeOfSystemMessage(int32_t status) {
    for (int32_t type = kTypeMidiContinue; type <= kTypeActiveSensing; ++type) {
        if (kSystemStatus[type - kTypeMidiContinue] == status) return type;
    }
    // A status missing from the system table falls back to TypeFromStatus, so 248 gives
    // kTypeMidiClock and an unlisted status from 240 up gives kTypeNone.
    return TypeFromStatus(status);
}

}  // namespace

int32_t StatusFromType(int32_t type, int32_t channel, int32_t metaType) {
    // Channels count from 1 and are not range-checked.
    const int64_t c = int64_t{channel} - 1;
    switch (type) {
        case kTypeNoteOn:
        case kTypeNoteOff:
        case kTypeController:
        case kTypeProgramChange:
        case kTypePitchBend:
        case kTypeKeyAftertouch:
        case kTypeChannelAftertouch:
            // Note on, channel 1, gives 144 and channel 16 gives 159; channel 0 would give 143.
            return static_cast<int32_t>(kChannelStatusBase[type] + c);
        case kTypeMidiStart:
            return 250;
        case kTypeMidiStop:
            return 252;
        case kTypeMidiClock:
            return 248;
        case kTypeSysEx:
            return -1;
        case kTypeMidiContinue:
        case kTypeSongPosition:
        case kTypeSongSelect:
        case kTypeTimeCode:
        case kTypeTuneRequest:
        case kTypeActiveSensing:
            return kSystemStatus[type - kTypeMidiContinue];
        case kTypeOther:
            // A metaType in 128..239 is treated as a channel status and gets the channel added, so
            // 176 on channel 3 gives 178. Any other metaType is returned as it is.
            return (metaType >= 128 && metaType <= 239) ? static_cast<int32_t>(metaType + c)
                                                        : metaType;
        default:
            return 0;
    }
}

int32_t TypeFromStatus(int32_t status) {
    if (status == -1) return kTypeSysEx;
    // Values 0..127 come back as kTypeOther, the inverse of kTypeOther passing its metaType
    // through.
    if (status >= 0 && status <= 127) return kTypeOther;
    switch (status) {
        case 248:
            return kTypeMidiClock;
        case 250:
            return kTypeMidiStart;
        case 252:
            return kTypeMidiStop;
        default:
            break;
    }
    if (status < 128 || status > 239) return kTypeNone;
    for (int32_t type = kTypeNoteOn; type <= kTypeChannelAftertouch; ++type) {
        // Dividing and multiplying by 16 drops the channel nibble, so 178 becomes 176 and matches
        // the type whose base is 176.
        if (status / 16 * 16 == kChannelStatusBase[type]) return type;
    }
    return kTypeNone;
}

int32_t TypeOfIncoming(int32_t status, int32_t data2) {
    // Every status below 144 counts as note off, the 128..143 range included.
    if (status < 144) return kTypeNoteOff;
    if (status == 0xF0) return kTypeSysEx;
    if (status >= 240) return TypeOfSystemMessage(status);
    const int32_t type = TypeFromStatus(status);
    // A note on with data2 0 counts as note off, so 144 with 0 gives kTypeNoteOff.
    return (type == kTypeNoteOn && data2 == 0) ? kTypeNoteOff : type;
}

std::string NormalizeHexText(std::string_view text) {
    std::string digits;
    for (char c : text) {
        if (c == ' ' || c == '\r' || c == '\n') continue;
        // Any other character makes the whole result empty.
        if (!std::isxdigit(static_cast<unsigned char>(c))) return {};
        digits += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // An odd digit count also gives an empty result. "f0 7e\r\n" becomes "F0 7E ", each pair
    // followed by a space.
    if (digits.size() % 2 != 0) return {};
    std::string hex;
    for (size_t i = 0; i < digits.size(); i += 2) {
        hex += digits.substr(i, 2);
        hex += ' ';
    }
    return hex;
}

bool KeepsPlainText(int32_t type, int32_t metaType) {
    if (type != kTypeOther) return type != kTypeSysEx;
    // Among kTypeOther events, only meta types 1, 2, 3, 5 and 6 keep plain text, and every
    // non-SysEx type does.
    return metaType == 1 || metaType == 2 || metaType == 3 || metaType == 5 || metaType == 6;
}

}  // namespace elq::lang
