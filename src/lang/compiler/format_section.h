// Re-indentation of a section text, applied by the compiler before it reads the section.
#pragma once

#include <string>
#include <string_view>

namespace elq::lang {

// Strips every line's leading spaces and indents block bodies by two spaces: lines starting
// with IF, FOREACH or DOWHILE open a level; ENDIF, NEXTFILE and LOOP close one. Lines are
// joined with CR LF, with none after the last line.
std::string FormatSection(std::string_view text);

}  // namespace elq::lang
