#include "base/text_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace elq {
namespace {

TEST(TextLines, LinesEndAtLfOrCrLf) {
    struct Case {
        std::string text;
        std::vector<std::string_view> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"\r\n\r\nx", {"", "", "x"}},
        {"a\rb\n", {"a\rb"}},  // a lone CR is part of the line
        {"a\r", {"a"}},        // a CR LF cut short at the end
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitTextLines(c.text), c.lines) << c.text;
}

}  // namespace
}  // namespace elq
