/*
 * Converts a program document to and from its text form. Reading walks the lines once and keeps
 * exactly one of two pointers set: the current section's line list or the current control's
 * settings. Each header switches them. Section lines are joined with CR LF only at the end, and
 * the caller's document is replaced only when every line parsed. Writing first refuses documents
 * whose section lines would read as headers or whose labels hold line breaks. It then emits the
 * non-empty sections, a [Main] header even when Main is empty, and blocks only for controls that
 * differ from their defaults.
 */
#include "lang/documents/program_text.h"

#include "base/text_lines.h"
#include "lang/compiler/compiler.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <vector>

namespace elq::lang {

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view TrimBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(kBlanks);
    // A line of blanks alone trims to an empty view.
    if (first == std::string_view::npos) return {};
    // For " a b\t", first is 1 and the last non-blank is 3, giving substr(1, 3) = "a b".
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// What a header line starts.
struct Header {
    bool isControl = false;
    int number = 0;  // section 0..4, or the control number as written
};

std::optional<int> ParseInt(std::string_view text) {
    text = TrimBlanks(text);
    // from_chars takes no leading '+', so it is dropped here; "+5" reads as 5.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing characters such as "12a" are refused, and so are values outside int32, which
    // from_chars reports as result_out_of_range.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<Header> ParseHeader(std::string_view line) {
    const std::string_view trimmed = TrimBlanks(line);
    // "[]" is under three characters and is never a header.
    if (trimmed.size() < 3 || trimmed.front() != '[' || trimmed.back() != ']') return std::nullopt;
    // Names are compared in lower case, so "[midi in]" matches the MIDI In section.
    const std::string inner = Lower(trimmed.substr(1, trimmed.size() - 2));
    for (int s = 0; s < kSectionCount; ++s) {
        if (inner == Lower(kSectionNames[static_cast<size_t>(s)])) return Header{false, s};
    }
    constexpr std::string_view kControl = "control";
    // A blank must follow "control", so "[Control]" and "[Control3]" are not headers, while
    // "[control  3 ]" is.
    if (inner.starts_with(kControl) && inner.size() > kControl.size() &&
        kBlanks.find(inner[kControl.size()]) != std::string_view::npos) {
        const std::string_view digits = TrimBlanks(std::string_view(inner).substr(kControl.size()));
        const bool allDigits =
            !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) {
                return std::isdigit(static_cast<unsigned char>(c));
            });
        if (allDigits) {
            std::optional<int> number = ParseInt(digits);
            // Digits too large for int32 give number 0. The line still counts as a header, and
            // ProgramFromText then refuses it as out of range, just as it does "[Control 9]".
            return Header{true, number.value_or(0)};
        }
    }
    return std::nullopt;
}

std::string LineError(size_t lineNumber, const std::string& message) {
    return "Line " + std::to_string(lineNumber) + ": " + message;
}

// Applies one Key=Value line to a control's settings.
Status ApplyControlLine(std::string_view line, ControlSetting& setting) {
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return Status::Error("expected Label=, Initial=, Minimum= or Maximum=, found \"" +
                             std::string(line) + "\"");
    }
    const std::string key = Lower(TrimBlanks(line.substr(0, equals)));
    // The value is not trimmed, so "Label= Speed" keeps the leading blank; numbers are trimmed
    // inside ParseInt.
    const std::string_view value = line.substr(equals + 1);
    if (key == "label") {
        setting.Label = std::string(value);
        return Status::Ok();
    }
    // The key has already been trimmed and lowered, so " MINIMUM =3" sets Minimum.
    int32_t* field = key == "initial"   ? &setting.Initial
                     : key == "minimum" ? &setting.Minimum
                     : key == "maximum" ? &setting.Maximum
                                        : nullptr;
    if (field == nullptr)
        return Status::Error(std::string("unknown control setting \"")
                                 .append(TrimBlanks(line.substr(0, equals)))
                                 .append("\""));
    std::optional<int> number = ParseInt(value);
    if (!number)
        return Status::Error(
            std::string("\"").append(TrimBlanks(value)).append("\" is not a whole number"));
    *field = *number;
    return Status::Ok();
}

Status CheckWritable(const ProgramDocument& document) {
    for (int s = 0; s < kSectionCount; ++s) {
        for (std::string_view line :
             SplitTextLines(document.SectionTexts[static_cast<size_t>(s)])) {
            // The test uses the reader's own ParseHeader, so the refused lines are exactly those
            // the reader would take as headers.
            if (ParseHeader(line)) {
                return Status::Error("The " + std::string(kSectionNames[static_cast<size_t>(s)]) +
                                     " section holds the line \"" + std::string(line) +
                                     "\", which the text form would read as a header.");
            }
        }
    }
    for (int n = 1; n <= kControlCount; ++n) {
        const std::string& label = document.ControlSettings[static_cast<size_t>(n - 1)].Label;
        // A line break in a label would split its Label= line into lines the reader sees as
        // separate settings.
        if (label.find_first_of("\r\n") != std::string::npos) {
            return Status::Error("The label of control " + std::to_string(n) +
                                 " holds a line break.");
        }
    }
    return Status::Ok();
}

void WriteSection(std::string& out, int section, const std::string& text) {
    out += '[';
    out += kSectionNames[static_cast<size_t>(section)];
    out += "]\n";
    std::string_view rest = text;
    while (true) {
        // Each CR LF becomes LF, and a text ending in CR LF gets a final empty line. So "A\r\nB"
        // writes "A\nB\n" and "A\r\n" writes "A\n\n".
        const size_t end = rest.find("\r\n");
        out += rest.substr(0, end);
        out += '\n';
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 2);
    }
}

void WriteControl(std::string& out, int control, const ControlSetting& setting) {
    out += "[Control " + std::to_string(control) + "]\n";
    out += "Label=" + setting.Label + "\n";
    out += "Initial=" + std::to_string(setting.Initial) + "\n";
    out += "Minimum=" + std::to_string(setting.Minimum) + "\n";
    out += "Maximum=" + std::to_string(setting.Maximum) + "\n";
}

std::string JoinCrLf(const std::vector<std::string_view>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += "\r\n";
        text += lines[i];
    }
    return text;
}

}  // namespace

bool IsHeaderLine(std::string_view line) {
    return ParseHeader(line).has_value();
}

Status ProgramToText(const ProgramDocument& document, std::string& text) {
    if (Status error = CheckWritable(document); !error.ok()) return error;
    std::string out;
    for (int s = 0; s < kSectionCount; ++s) {
        const std::string& section = document.SectionTexts[static_cast<size_t>(s)];
        if (!section.empty()) {
            WriteSection(out, s, section);
        } else if (s == kMainSection) {
            out += "[Main]\n";  // the header alone: an empty line would read back as CR LF
        }
    }
    for (int n = 1; n <= kControlCount; ++n) {
        const ControlSetting& setting = document.ControlSettings[static_cast<size_t>(n - 1)];
        // The defaulted operator== compares label and all three numbers, so any one change writes
        // the whole block.
        if (setting != DefaultControlSetting(n)) WriteControl(out, n, setting);
    }
    text = std::move(out);
    return {};
}

Status ProgramFromText(std::string_view text, ProgramDocument& document) {
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    // Starting from the defaults lets omitted keys and control blocks keep their default values.
    ProgramDocument read = NewProgramDocument();
    std::array<std::vector<std::string_view>, kSectionCount> sectionLines;
    // Lines before the first header go to Main.
    std::vector<std::string_view>* lines = &sectionLines[kMainSection];
    ControlSetting* control = nullptr;
    const std::vector<std::string_view> allLines = SplitTextLines(text);
    for (size_t i = 0; i < allLines.size(); ++i) {
        const std::string_view line = allLines[i];
        if (std::optional<Header> header = ParseHeader(line)) {
            if (!header->isControl) {
                // A repeated section header appends to the same list, so "[Main] a [Mouse] b
                // [Main] c" gives Main the text "a\r\nc".
                lines = &sectionLines[static_cast<size_t>(header->number)];
                control = nullptr;
            } else if (header->number < 1 || header->number > kControlCount) {
                return Status::Error(LineError(i + 1, "there is no " +
                                                          std::string(TrimBlanks(line)) +
                                                          "; controls are numbered 1 to 5"));
            } else {
                control = &read.ControlSettings[static_cast<size_t>(header->number - 1)];
                lines = nullptr;
            }
        } else if (lines != nullptr) {
            lines->push_back(line);
        } else if (!TrimBlanks(line).empty()) {
            // A key given twice keeps its last value.
            if (Status error = ApplyControlLine(line, *control); !error.ok()) {
                return Status::Error(LineError(i + 1, error.message()));
            }
        }
    }
    for (int s = 0; s < kSectionCount; ++s) {
        // A section with no lines becomes the empty text.
        read.SectionTexts[static_cast<size_t>(s)] = JoinCrLf(sectionLines[static_cast<size_t>(s)]);
    }
    document = std::move(read);
    return {};
}

}  // namespace elq::lang
