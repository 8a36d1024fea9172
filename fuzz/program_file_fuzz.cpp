// Reads arbitrary bytes as a binary program file and as the text form. Neither may crash; a
// binary file that reads must write back to bytes that read as the same document.
// Build it in the fuzz build of scripts/fuzz.sh (target program_file_fuzz).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lang/documents/program_file.h"
#include "lang/documents/program_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    elq::lang::ProgramDocument document;
    if (elq::lang::DecodeProgramFile(bytes, document).ok()) {
        std::string written;
        elq::lang::ProgramDocument again;
        if (!elq::lang::EncodeProgramFile(document, written).ok() ||
            !elq::lang::DecodeProgramFile(written, again).ok() || !(again == document)) {
            std::abort();
        }
    }
    elq::lang::ProgramDocument fromText;
    if (elq::lang::ProgramFromText(bytes, fromText).ok()) {
        std::string text;
        (void)elq::lang::ProgramToText(fromText, text);
    }
    return 0;
}
