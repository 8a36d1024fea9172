/*
 * Turns a program document into the binary program file's bytes and back, and ties both to reading
 * and writing a file. Encoding first checks every section text and label against the long form's
 * limit. It then writes the short form with int16 lengths, unless any text passes 32767 bytes; in
 * that case it writes the version-2 header with its marker and int32 lengths. Decoding probes for
 * that long header, otherwise steps over the short form's version field, and reads the same body
 * with the matching length width. The body goes into a scratch document that replaces the caller's
 * only when complete.
 */
#include "lang/documents/program_file.h"

#include <cstdint>
#include <optional>

#include "lang/compiler/compiler.h"

#include "base/byte_fields.h"
#include "base/safe_file.h"
#include "lang/documents/program_file_format.h"

namespace elq::lang {

namespace {

using program_file::kMaxLongTextBytes;
using program_file::kMaxTextBytes;

// Calls visit(text, what) for every section text and label of the document.
template <typename Visit>
void ForEachText(const ProgramDocument& document, Visit visit) {
    // Sections come before labels, so a check that stops at the first hit reports the first
    // section before any label.
    for (int s = 0; s < kSectionCount; ++s) {
        visit(document.SectionTexts[static_cast<size_t>(s)],
              "the " + std::string(kSectionNames[static_cast<size_t>(s)]) + " section");
    }
    for (int n = 1; n <= kControlCount; ++n) {
        visit(document.ControlSettings[static_cast<size_t>(n - 1)].Label,
              "the label of control " + std::to_string(n));
    }
}

// Fails at the first text too long even for the long form.
Status CheckLengths(const ProgramDocument& document) {
    Status error;
    // ForEachText cannot stop early, so the error.ok() test keeps the first failure and ignores
    // every later text.
    ForEachText(document, [&](const std::string& text, const std::string& what) {
        // The size is widened to int64_t because the limit 0x7FFFFFFF is held as int64_t.
        if (error.ok() && static_cast<int64_t>(text.size()) > kMaxLongTextBytes) {
            error = Status::Error(
                "Cannot save the program: " + what + " is " + std::to_string(text.size()) +
                " bytes long; a program file holds at most " + std::to_string(kMaxLongTextBytes) +
                " bytes per section or label.");
        }
    });
    return error;
}

bool NeedsLongForm(const ProgramDocument& document) {
    bool needed = false;
    ForEachText(document, [&](const std::string& text, const std::string&) {
        // One text is enough to switch the whole file. A 32768-byte label forces the long form,
        // while 32767 bytes still fits the short form.
        needed = needed || text.size() > kMaxTextBytes;
    });
    return needed;
}

// The sections and controls after the header; lengthBytes is 2 (short form) or 4 (long form).
void PutBody(std::string& out, const ProgramDocument& document, int lengthBytes) {
    for (const std::string& text : document.SectionTexts)
        PutText(out, text, lengthBytes);
    for (const ControlSetting& setting : document.ControlSettings) {
        PutText(out, setting.Label, lengthBytes);
        // The uint32_t cast keeps the bit pattern of negative values, so -1 is written as FF FF FF
        // FF.
        PutLittleEndian(out, static_cast<uint32_t>(setting.Initial), 4);
        PutLittleEndian(out, static_cast<uint32_t>(setting.Minimum), 4);
        PutLittleEndian(out, static_cast<uint32_t>(setting.Maximum), 4);
    }
}

std::optional<ProgramDocument> ReadBody(FieldReader& reader, int lengthBytes) {
    ProgramDocument read;
    for (std::string& text : read.SectionTexts) {
        std::optional<std::string> field = reader.Text(lengthBytes);
        if (!field) return std::nullopt;
        text = std::move(*field);
    }
    for (ControlSetting& setting : read.ControlSettings) {
        std::optional<std::string> label = reader.Text(lengthBytes);
        std::optional<int32_t> initial = reader.Int(4);
        std::optional<int32_t> minimum = reader.Int(4);
        std::optional<int32_t> maximum = reader.Int(4);
        // All four fields are read before the check, and a missing one fails the whole body.
        if (!label || !initial || !minimum || !maximum) return std::nullopt;
        setting = {std::move(*label), *initial, *minimum, *maximum};
    }
    return read;
}

// True, with the marker taken, when the bytes after the magic start the long form.
bool TakeLongFormHeader(FieldReader& reader) {
    // The probe is a copy, so a failed check leaves reader at the version field for the short-form
    // path. A short file with version 1 reads 1, not 2, and changes nothing.
    FieldReader probe = reader;
    if (probe.Int(2) != program_file::kLongVersion) return false;
    if (probe.Int(2) != program_file::kLongMarker) return false;
    reader = probe;
    return true;
}

}  // namespace

Status EncodeProgramFile(const ProgramDocument& document, std::string& bytes) {
    if (Status error = CheckLengths(document); !error.ok()) return error;
    // The output is built in a local string so that bytes stays untouched when the length check
    // fails.
    std::string out(program_file::kMagic);
    if (NeedsLongForm(document)) {
        PutLittleEndian(out, static_cast<uint32_t>(program_file::kLongVersion), 2);
        // The marker -1 becomes 0xFFFF in two bytes, the FF FF the format describes.
        PutLittleEndian(out, static_cast<uint16_t>(program_file::kLongMarker), 2);
        PutBody(out, document, 4);
    } else {
        PutLittleEndian(out, static_cast<uint32_t>(program_file::kVersion), 2);
        PutBody(out, document, 2);
    }
    bytes = std::move(out);
    return {};
}

Status DecodeProgramFile(std::string_view bytes, ProgramDocument& document) {
    if (!bytes.starts_with(program_file::kMagic)) return Status::Error(std::string(kNotElqMessage));
    FieldReader reader(bytes.substr(program_file::kMagic.size()));
    const Status damaged = Status::Error("The program file is damaged: it ends too early.");
    // Starts at 4 because a taken long header needs no further change.
    int lengthBytes = 4;
    if (!TakeLongFormHeader(reader)) {
        if (!reader.Int(2)) return damaged;  // the short form's version is not checked
        lengthBytes = 2;
    }
    // ReadBody fills a fresh document, so a truncated body leaves document exactly as it was.
    std::optional<ProgramDocument> read = ReadBody(reader, lengthBytes);
    if (!read) return damaged;
    document = std::move(*read);
    return {};
}

Status WriteProgramFile(const std::string& path, const ProgramDocument& document) {
    std::string bytes;
    if (Status encoded = EncodeProgramFile(document, bytes); !encoded.ok()) return encoded;
    return WriteFileSafely(path, bytes);
}

Status ReadProgramFile(const std::string& path, ProgramDocument& document) {
    std::string bytes;
    if (Status read = ReadFileBytes(path, bytes); !read.ok()) return read;
    return DecodeProgramFile(bytes, document);
}

}  // namespace elq::lang
