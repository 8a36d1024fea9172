/*
 * Splits section text into lines and lines into words for the compiler, and supplies ASCII-only
 * helpers for case and blanks. SplitWords walks a line with WordEnd, which toggles a quote flag so
 * that blanks and ';' inside quotes stay part of the word. It stops at an empty word, at ';' or at
 * the end of the line.
 */
#include "lang/compiler/words.h"

#include <string>

namespace elq::lang {

std::vector<LineSpan> SplitLines(std::string_view text) {
    std::vector<LineSpan> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t cr = text.find('\r', pos);
        if (cr == std::string_view::npos) {
            lines.push_back({pos, text.size() - pos});
            break;
        }
        lines.push_back({pos, cr - pos});
        // Skips the CR and the character after it. When CR LF ends the text, pos reaches the size,
        // so no empty line follows.
        pos = cr + 2;
    }
    return lines;
}

namespace {

// Outside quotes a tab counts as a space.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// End of the word that starts at start: spaces and ";" end it unless inside quotes.
size_t WordEnd(std::string_view line, size_t start) {
    bool quoted = false;
    size_t pos = start;
    while (pos < line.size()) {
        const char c = line[pos];
        if (!quoted && (IsBlank(c) || c == ';')) break;
        if (c == '\'') quoted = !quoted;
        ++pos;
    }
    return pos;
}

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool HasOpenQuote(std::string_view word) {
    return word.starts_with('\'') && !word.ends_with('\'');
}

}  // namespace

std::string ExtraWordMessage(std::string_view word, int limit) {
    const char* line = limit == kMaxWords ? "a line" : "a line of expressions";
    return "Unexpected extra word: " + std::string(word) + " (" + line + " holds at most " +
           std::to_string(limit) + " words)";
}

Status SplitWords(std::string_view line, Words& words) {
    // The vector is refilled with 14 empty strings on each call, so words from an earlier line
    // never linger and unused indices read as empty.
    words.assign(kMaxWords + 1, std::string());
    size_t start = 0;
    for (int i = 1;; ++i) {
        const size_t end = WordEnd(line, start);
        const std::string word(line.substr(start, end - start));
        // Words 14 to 255 grow the vector one at a time. A 256th word fails, and the message names
        // that word and the limit of 255.
        if (i > kMaxExpressionWords) {
            return Status::Error(ExtraWordMessage(word, kMaxExpressionWords));
        }
        if (i > kMaxWords) words.emplace_back();
        words[static_cast<size_t>(i)] = word;
        // A line that starts with a blank or ';' gives an empty first word and so no words. Later
        // words are never empty, because start has moved past the blanks.
        if (word.empty()) return Status::Ok();
        if (HasOpenQuote(word)) return Status::Error("End quote (') is missing: " + word);
        size_t next = end;
        while (next < line.size() && IsBlank(line[next]))
            ++next;
        if (next >= line.size() || line[next] == ';') return Status::Ok();
        start = next;
    }
}

std::string_view TrimLeftBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view TrimLeft(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string Trim(std::string_view text) {
    text = TrimLeft(text);
    const size_t last = text.find_last_not_of(' ');
    return std::string(last == std::string_view::npos ? std::string_view()
                                                      : text.substr(0, last + 1));
}

std::string ToUpper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = UpperAscii(c);
    return upper;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // Lengths are compared first, since UpperAscii maps one byte to one byte; bytes that are not
    // letters must match exactly.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
    }
    return true;
}

}  // namespace elq::lang
