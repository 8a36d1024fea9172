// What the search box of the event list looks for. No Qt here.
#pragma once

#include <string>
#include <string_view>

namespace elq::ui {

class EventQuery {
  public:
    // Blanks around the text do not count; letters match either case.
    explicit EventQuery(std::string_view text);

    bool Empty() const { return text_.empty(); }
    // The text matches a type or value cell that contains it (a note name, a patch name, a
    // text, hex bytes, "Tempo"); a number (64, -8192) matches a cell that is that number, not
    // one that merely contains it.
    bool Matches(std::string_view type, std::string_view value1, std::string_view value2) const;

  private:
    std::string text_;  // lower case
    bool number_ = false;
};

}  // namespace elq::ui
