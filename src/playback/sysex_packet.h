// The hex text playback sends for a SysEx event of a chain.
#pragma once

#include <string>

namespace elq {

// A chain holds a file's SysEx as the data between F0 and F7; it goes out whole, F0, data and
// F7. A text that starts with a status byte spells its own bytes (a program's "F0 ... F7 ",
// or a packet the file wrote in the F7 escape form) and goes out as those bytes; when it opens
// a SysEx without closing it (the reader keeps a packet without its last byte, the F7), the F7
// is added. Empty when there is nothing to send.
std::string SysExPacket(const std::string& text);

}  // namespace elq
