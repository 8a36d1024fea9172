// Reading back the text form that `elqworks dump` prints (chain_dump.h), as `elqworks undump`
// does, so that a dump edited by a script becomes a chain and then a file again.
//
// Lines may be edited, added, removed and reordered: the event count of the header line and
// the partner column are checked as numbers but not followed (the notes are paired afresh, as
// a loaded file's are), and the events are placed by their ticks, keeping their order at equal
// ticks. Blank lines and lines starting with '#' are passed over. Without "ends" in the header
// each track ends with its last event.
#pragma once

#include <string>
#include <string_view>

#include "base/status.h"
#include "chains/chain_store.h"

namespace elq::app {

// The bytes of text escaped as AppendEscaped writes them; a byte that needed no escape may
// stand as itself. Fails on an unknown escape, naming it.
Status ReadEscaped(std::string_view text, std::string& out);

// Clears chain and fills it from text in the dump form: its header, its events, the notes
// paired. A failure's message is "SOURCE:LINE: what is wrong" for the first malformed line,
// and the chain is left empty.
Status UndumpChain(std::string_view text, const std::string& source, ChainStore& store, int chain);

}  // namespace elq::app
