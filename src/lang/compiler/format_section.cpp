/*
 * Rebuilds a section text line by line. Each line loses its leading blanks and is indented by the
 * current block level, which opening words raise by two and closing words lower by two, never
 * below zero. A closing line takes the lowered indent itself, and an ELSE line sits one level out
 * without changing the level.
 */
#include "lang/compiler/format_section.h"

#include <initializer_list>

#include "lang/compiler/words.h"

namespace elq::lang {

namespace {

bool StartsWithAny(std::string_view upper, std::initializer_list<std::string_view> prefixes) {
    for (std::string_view prefix : prefixes) {
        if (upper.starts_with(prefix)) return true;
    }
    return false;
}

}  // namespace

std::string FormatSection(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    size_t level = 0;
    bool first = true;
    for (const LineSpan& span : SplitLines(text)) {
        const std::string_view stripped = TrimLeftBlanks(text.substr(span.offset, span.length));
        // Only the first eight characters matter for the block test ("NEXTEVEN" of NEXTEVENT).
        const std::string head = ToUpper(stripped.substr(0, 8));
        size_t indent = level;
        // Matched as prefixes of the upper-cased head, so the opening line itself stays at the
        // outer indent and only the lines after it move in.
        if (StartsWithAny(head, {"IF", "FOREACH", "DOWHILE", "SUB"})) {
            level += 2;
        } else if (StartsWithAny(head, {"ENDIF", "NEXTFILE", "NEXTEVEN", "LOOP", "ENDSUB"})) {
            level = level >= 2 ? level - 2 : 0;
            indent = level;
        } else if (head.starts_with("ELSE")) {  // and ELSEIF: out by one level for itself
            indent = level >= 2 ? level - 2 : 0;
        }
        // CR LF goes between lines only.
        if (!first) out += "\r\n";
        first = false;
        out.append(indent, ' ');
        out += stripped;
    }
    return out;
}

}  // namespace elq::lang
