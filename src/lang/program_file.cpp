/*
 * Converts a program document (the section texts, plus each control's label, initial, minimum and
 * maximum) to and from the bytes of a program file, and reads or writes that file. Encoding writes
 * the magic bytes and a 2-byte version, then every section text, then for each control its label
 * and three 4-byte little-endian numbers. Decoding reads the same fields in the same order. Each
 * function returns an empty string on success and a message otherwise, and the length checks run
 * before any byte is produced.
 */
#include "lang/program_file.h"

#include "lang/compiler.h"

#include <cstdint>

#include "base/byte_fields.h"
#include "base/safe_file.h"
#include "lang/program_file_format.h"

namespace elq::lang {

namespace {

using program_file::kMaxTextBytes;

std::string TooLongMessage(const std::string& what, size_t size) {
    return "Cannot save the program: " + what + " is " + std::to_string(size) +
           " bytes long; a program file holds at most " + std::to_string(kMaxTextBytes) +
           " bytes per section or label.";
}

// The first text of the document that does not fit its length field, as a message.
std::string CheckLengths(const ProgramDocument& document) {
    // Sections are checked before labels, so the message names the first oversized section, or
    // else the first oversized label, with controls numbered from 1.
    for (int s = 0; s < kSectionCount; ++s) {
        const std::string& text = document.SectionTexts[static_cast<size_t>(s)];
        if (text.size() > kMaxTextBytes) {
            return TooLongMessage(
                "the " + std::string(kSectionNames[static_cast<size_t>(s)]) + " section",
                text.size());
        }
    }
    for (int n = 1; n <= kControlCount; ++n) {
        const std::string& label = document.ControlSettings[static_cast<size_t>(n - 1)].Label;
        if (label.size() > kMaxTextBytes) {
            return TooLongMessage("the label of control " + std::to_string(n), label.size());
        }
    }
    return {};
}

}  // namespace

std::string EncodeProgramFile(const ProgramDocument& document, std::string& bytes) {
    // When a text is too long, nothing is assigned to bytes, so it keeps its earlier contents.
    if (std::string error = CheckLengths(document); !error.empty()) return error;
    std::string out(program_file::kMagic);
    PutLittleEndian(out, static_cast<uint32_t>(program_file::kVersion), 2);
    for (const std::string& text : document.SectionTexts)
        PutText(out, text);
    for (const ControlSetting& setting : document.ControlSettings) {
        PutText(out, setting.Label);
        // The signed settings are stored as their 32-bit two's-complement pattern, so -1 is
        // written as four 0xFF bytes.
        PutLittleEndian(out, static_cast<uint32_t>(setting.Initial), 4);
        PutLittleEndian(out, static_cast<uint32_t>(setting.Minimum), 4);
        PutLittleEndian(out, static_cast<uint32_t>(setting.Maximum), 4);
    }
    bytes = std::move(out);
    return {};
}

std::string DecodeProgramFile(std::string_view bytes, ProgramDocument& document) {
    if (!bytes.starts_with(program_file::kMagic)) return std::string(kNotElqMessage);
    FieldReader reader(bytes.substr(program_file::kMagic.size()));
    const std::string damaged = "The program file is damaged: it ends too early.";
    if (!reader.Int(2)) return damaged;  // the version is not checked
    // Fields are read into a fresh document, which is moved into the caller's only once every
    // field was present; a file that ends early leaves document unchanged.
    ProgramDocument read;
    for (std::string& text : read.SectionTexts) {
        std::optional<std::string> field = reader.Text();
        if (!field) return damaged;
        text = std::move(*field);
    }
    for (ControlSetting& setting : read.ControlSettings) {
        std::optional<std::string> label = reader.Text();
        std::optional<int32_t> initial = reader.Int(4);
        std::optional<int32_t> minimum = reader.Int(4);
        std::optional<int32_t> maximum = reader.Int(4);
        if (!label || !initial || !minimum || !maximum) return damaged;
        setting = {std::move(*label), *initial, *minimum, *maximum};
    }
    document = std::move(read);
    return {};
}

std::string WriteProgramFile(const std::string& path, const ProgramDocument& document) {
    std::string bytes;
    if (std::string error = EncodeProgramFile(document, bytes); !error.empty()) return error;
    return WriteFileSafely(path, bytes).message;
}

std::string ReadProgramFile(const std::string& path, ProgramDocument& document) {
    std::string bytes;
    if (FileResult read = ReadFileBytes(path, bytes); !read.ok) return read.message;
    return DecodeProgramFile(bytes, document);
}

}  // namespace elq::lang
