/*
 * Handles programs in either form, binary or text. Loading picks the form by the two bytes after
 * "ELQ", and saving picks it by the path's extension. Each case hands off to the matching encoder
 * or decoder. On load, a decoding error gets the path put in front of its message.
 */
#include "lang/documents/program_load.h"

#include <cctype>

#include "base/safe_file.h"
#include "lang/documents/program_file.h"
#include "lang/documents/program_file_format.h"
#include "lang/documents/program_text.h"

namespace elq::lang {

namespace {

bool IsTextByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Any byte from 0x20 up counts, UTF-8 bytes included, plus tab, CR and LF. A binary version 1
    // is written as 01 00, and neither byte passes.
    return byte >= 0x20 || c == '\t' || c == '\r' || c == '\n';
}

Status InFile(const std::string& path, const Status& status) {
    // A success passes through unchanged; only a failure's message gets the path prefix.
    return status.ok() ? status : Status(status.code(), path + ": " + status.message());
}

}  // namespace

bool IsBinaryProgram(std::string_view bytes) {
    if (!bytes.starts_with(program_file::kMagic)) return false;
    const std::string_view version = bytes.substr(program_file::kMagic.size(), 2);
    // Fewer than two bytes after "ELQ" also counts as binary, and decoding then fails as ending
    // too early.
    return version.size() < 2 || !IsTextByte(version[0]) || !IsTextByte(version[1]);
}

bool HasBinaryProgramExtension(std::string_view path) {
    constexpr std::string_view kExtension = ".elq";
    if (path.size() < kExtension.size()) return false;
    const std::string_view tail = path.substr(path.size() - kExtension.size());
    for (size_t i = 0; i < tail.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(tail[i])) != kExtension[i]) return false;
    }
    return true;
}

Status LoadProgram(const std::string& path, ProgramDocument& document) {
    std::string bytes;
    if (Status read = ReadFileBytes(path, bytes); !read.ok()) return read;
    // A failed ReadFileBytes is returned as it came, without InFile's prefix.
    if (IsBinaryProgram(bytes)) return InFile(path, DecodeProgramFile(bytes, document));
    return InFile(path, ProgramFromText(bytes, document));
}

Status SaveProgram(const std::string& path, const ProgramDocument& document) {
    // Any other extension, or none, saves the text form; errors here are returned without a path
    // prefix.
    if (HasBinaryProgramExtension(path)) return WriteProgramFile(path, document);
    std::string text;
    if (Status converted = ProgramToText(document, text); !converted.ok()) return converted;
    return WriteFileSafely(path, text);
}

}  // namespace elq::lang
