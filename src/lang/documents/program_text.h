// The text form of a program, for editing in any editor and keeping in version control.
//
//   [Main]
//   LET A = 1
//   [MIDI In]
//   SENDEVENT
//   [Control 2]
//   Label=Speed
//   Initial=10
//   Minimum=0
//   Maximum=20
//
// A line that holds only a section name in brackets ([Main], [MIDI In], [MIDI Clocks], [PC Key],
// [Mouse]; any case, blanks around it allowed) starts that section; lines before the first such
// line belong to Main. [Control N] (N 1..5) starts the settings of a control: lines Key=Value
// with the keys Label, Initial, Minimum and Maximum (any case); blank lines there are ignored;
// keys left out keep their defaults.
//
// Line ends: the text form ends every line with LF; on reading, LF and CR LF both end a line.
// A section's lines become its text joined by CR LF, the editor's line end, with none after
// the last; so a section text that ends in CR LF is written with a final empty line and comes
// back the same. A UTF-8 byte order mark at the start is skipped. Text is kept as its bytes,
// with two exceptions that the editor never produces: a lone LF inside a section text comes
// back as CR LF, and a CR at the very end of a line is read as part of its line end.
//
// The writer writes every non-empty section under its header, and [Control N] blocks only for
// controls whose settings differ from the defaults. A section line that itself looks like a
// header cannot be written: such a document is refused.
#pragma once

#include <string>
#include <string_view>

#include "base/status.h"
#include "lang/documents/program_document.h"

namespace elq::lang {

// True for a line that starts a section or a control's settings: [Main], [MIDI In], [Control 2]...
bool IsHeaderLine(std::string_view line);

// The text form of document, in text. Fails when a section holds a line that reads as a header.
Status ProgramToText(const ProgramDocument& document, std::string& text);

// Reads the text form. On failure (a bad control line) document is left unchanged and the
// message names the line number.
Status ProgramFromText(std::string_view text, ProgramDocument& document);

}  // namespace elq::lang
