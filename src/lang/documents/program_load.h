// Programs in either form: the binary program file or the text form. The kind of an existing
// file is told by its content, the kind of a file to write by its extension.
#pragma once

#include <string>
#include <string_view>

#include "base/status.h"
#include "lang/documents/program_document.h"

namespace elq::lang {

// True for the bytes of a binary program file: "ELQ" followed by a version field whose bytes
// are not text (or cut off). A text program never holds those control bytes there.
bool IsBinaryProgram(std::string_view bytes);

// True when path names a binary program file to write: it ends in ".elq" (any case).
bool HasBinaryProgramExtension(std::string_view path);

// Reads path in whichever form it holds. Errors name the file.
Status LoadProgram(const std::string& path, ProgramDocument& document);

// Writes document to path in the form its extension asks for.
Status SaveProgram(const std::string& path, const ProgramDocument& document);

}  // namespace elq::lang
