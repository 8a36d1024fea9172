/*
 * Matches the search box text against the type and value cells of one event row, letters compared
 * without regard to case. The EventQuery constructor trims and lowers the text once and notes
 * whether it is a whole number. Matches then tests the type cell as text and each value cell
 * either as text or, when both the query and the cell are numbers, as an exact number.
 */
#include "ui/events/event_search.h"

#include <algorithm>
#include <cctype>

namespace elq::ui {

namespace {

char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Only the cell's characters are lowered here; lowerText must already be lower case, as text_
// always is.
bool Contains(std::string_view cell, std::string_view lowerText) {
    const auto found = std::search(cell.begin(), cell.end(), lowerText.begin(), lowerText.end(),
                                   [](char a, char b) { return Lower(a) == b; });
    return found != cell.end();
}

// Allows one leading minus, then needs at least one digit, so "-" or "" alone is not a number.
bool IsNumber(std::string_view text) {
    if (text.starts_with('-')) text.remove_prefix(1);
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

EventQuery::EventQuery(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    for (char c : text)
        text_.push_back(Lower(c));
    number_ = IsNumber(text_);
}

bool EventQuery::Matches(std::string_view type, std::string_view value1,
                         std::string_view value2) const {
    if (text_.empty()) return false;
    // A number is not found inside another number: 6 finds neither 64 nor -8192.
    auto valueMatches = [&](std::string_view cell) {
        // Example: query "6" against cell "64" is false, while against "C6" it falls through to
        // Contains and is true.
        if (number_ && IsNumber(cell)) return cell == text_;
        return Contains(cell, text_);
    };
    return Contains(type, text_) || valueMatches(value1) || valueMatches(value2);
}

}  // namespace elq::ui
