#include "ui/main/qt_text.h"

#include <gtest/gtest.h>

namespace elq::ui {
namespace {

TEST(QtText, Utf8RoundTrips) {
    const std::string bytes =
        "Gr\xc3\xbc\xc3\x9f"
        "e";
    EXPECT_EQ(ToQString(bytes), QString::fromUtf8("Grüße"));
    EXPECT_EQ(ToUtf8(ToQString(bytes)), bytes);
}

}  // namespace
}  // namespace elq::ui
