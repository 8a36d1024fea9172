// Reading and writing the binary program file (layout in program_file_format.h).
// Errors come back as a Status whose message is for the user; nothing is thrown.
#pragma once

#include <string>
#include <string_view>

#include "base/status.h"
#include "lang/documents/program_document.h"

namespace elq::lang {

// The message for a file that does not begin with "ELQ".
constexpr std::string_view kNotElqMessage = "This is not an ELQ file!";

// The file's bytes for document. Fails, leaving bytes untouched, when a section text or a label
// is longer than the format allows.
Status EncodeProgramFile(const ProgramDocument& document, std::string& bytes);

// Reads a document from the bytes of a file. On failure document is left unchanged. Bytes after
// the last control setting are ignored.
Status DecodeProgramFile(std::string_view bytes, ProgramDocument& document);

// Writes the document to path through a temporary file renamed into place, so that a failed
// save leaves an existing file as it was and never leaves a partial one.
Status WriteProgramFile(const std::string& path, const ProgramDocument& document);

// Reads the program file at path into document (unchanged on failure).
Status ReadProgramFile(const std::string& path, ProgramDocument& document);

}  // namespace elq::lang
