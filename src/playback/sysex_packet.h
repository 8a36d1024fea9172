// What playback sends for the SysEx events of a chain. A SysEx event's Text spells one packet as
// a file holds it: F0 and a whole message, F0 and the first part of a message that packets of
// the F7 form continue (the last one ending with F7), or F7 and raw bytes to send as they are.
#pragma once

#include <string>

namespace elq {

class SysExAssembler {
  public:
    // The hex text to send for the next SysEx event's Text: a whole message once its last
    // part has come, the raw bytes of an escape, or nothing while a message is incomplete.
    // Bytes without a status byte are one message that F0 and F7 are put around.
    std::string Take(const std::string& text);
    // Drops a message still incomplete (playback starts again).
    void Reset() { pending_.clear(); }

  private:
    std::string pending_;  // the parts of a message so far, from its F0
};

}  // namespace elq
