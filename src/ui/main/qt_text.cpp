/*
 * Converts the core's byte strings to and from QString. Bytes that survive a UTF-8 round trip are
 * read as UTF-8; any others are read byte by byte as Windows-1252 through kHighControls, where a
 * zero entry leaves a byte as its own C1 control. ToUtf8 goes the other way, and compares against
 * the original bytes first so that a text the user left alone keeps them exactly.
 */
#include "ui/main/qt_text.h"

#include <QByteArray>
#include <array>
#include <optional>

namespace elq::ui {

namespace {

// Windows-1252 bytes 0x80..0x9F; 0 marks the five bytes the code page leaves undefined, which
// show as the C1 control of the same number.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t Cp1252ToUnicode(unsigned char byte) {
    // Only 0x80..0x9F differ from Latin-1; every other byte is the code point of the same number.
    if (byte < 0x80 || byte > 0x9F) return byte;
    const char16_t mapped = kHighControls[byte - 0x80];
    return mapped != 0 ? mapped : byte;
}

std::optional<unsigned char> UnicodeToCp1252(char16_t c) {
    // Characters below 0x80 and in 0xA0..0xFF are their own byte. The table search finds the rest,
    // with a zero entry standing for the C1 control of its own number.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
    for (size_t i = 0; i < kHighControls.size(); ++i) {
        const char16_t mapped = kHighControls[i] != 0 ? kHighControls[i] : char16_t(0x80 + i);
        if (mapped == c) return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

bool IsValidUtf8(std::string_view bytes) {
    // The bytes count as valid only when decoding and encoding them again gives the same bytes
    // back. A malformed sequence decodes to replacement characters, which encode to different
    // bytes.
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())).toUtf8() ==
           QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::optional<std::string> ToCp1252(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    // QString iterates UTF-16 units, so a character outside the Basic Multilingual Plane arrives
    // as two surrogates. Neither surrogate has a byte, so the whole text fails.
    for (const QChar c : text) {
        const auto byte = UnicodeToCp1252(c.unicode());
        if (!byte) return std::nullopt;
        bytes.push_back(static_cast<char>(*byte));
    }
    return bytes;
}

}  // namespace

QString ToQString(std::string_view bytes) {
    if (IsValidUtf8(bytes)) {
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char byte : bytes)
        text.append(QChar(Cp1252ToUnicode(static_cast<unsigned char>(byte))));
    return text;
}

std::string ToUtf8(const QString& text, std::string_view original) {
    // The unchanged case is checked first, so bytes that show as the same text are never encoded
    // again.
    if (!original.empty() && ToQString(original) == text) return std::string(original);
    if (!original.empty() && !IsValidUtf8(original)) {
        if (auto bytes = ToCp1252(text)) return *bytes;
    }
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<size_t>(utf8.size()));
}

QString MenuItemText(std::string_view bytes) {
    return ToQString(bytes).replace(QLatin1Char('&'), QLatin1String("&&"));
}

}  // namespace elq::ui
