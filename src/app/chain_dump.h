// The text form of a chain that `elqworks dump` prints, for people and scripts.
//
//   format <FileType> division <Division> events <N> ends <End1> <End2> ...
//   <Ticks> TAB <Track> TAB <Status> TAB <Data1> TAB <Data2> TAB <Partner> TAB <Text>   (N lines)
//
// The ends are the End of Track times of the file's tracks 1, 2, ... (the chain's TrackEnds);
// a chain that keeps none prints no "ends". Partner is the 1-based line number, among the event
// lines, of the event's partner; 0 when it has none or the partner is in another chain (a time
// signature's twin). Text is escaped. chain_undump.h reads this form back.
#pragma once

#include <string>
#include <string_view>

#include "chains/chain_store.h"

namespace elq::app {

// Appends text with \\, \t, \r and \n escaped and every other byte below 32 or above 126
// written as \xHH (upper-case hex).
void AppendEscaped(std::string& out, std::string_view text);

std::string DumpChain(const ChainStore& store, int chain);

}  // namespace elq::app
