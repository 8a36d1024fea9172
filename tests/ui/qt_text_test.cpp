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
    EXPECT_EQ(ToUtf8(ToQString(bytes), bytes), bytes);
}

TEST(QtText, InvalidUtf8ShowsAsWindows1252AndComesBackByteForByte) {
    // "Café" and "€5" in Windows-1252, and the undefined byte 0x81.
    const std::string bytes =
        "Caf\xe9 \x80"
        "5 \x81";
    const QString shown = ToQString(bytes);
    EXPECT_EQ(shown, QString::fromUtf8("Café €5 ") + QChar(0x81));
    EXPECT_EQ(ToUtf8(shown, bytes), bytes);
}

TEST(QtText, EditedTextKeepsTheOriginalsEncodingWhereItCan) {
    const std::string cp1252 = "Caf\xe9";
    EXPECT_EQ(ToUtf8(QString::fromUtf8("Cafés"), cp1252), "Caf\xe9s");
    // A character Windows-1252 has no byte for: the text becomes UTF-8.
    EXPECT_EQ(ToUtf8(QString::fromUtf8("Café ♪"), cp1252), "Caf\xc3\xa9 \xe2\x99\xaa");
    // An edit of a UTF-8 text stays UTF-8.
    EXPECT_EQ(ToUtf8(QString::fromUtf8("é"), "\xc3\xbc"), "\xc3\xa9");
}

}  // namespace
}  // namespace elq::ui
