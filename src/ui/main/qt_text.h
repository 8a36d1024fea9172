// Byte strings of the core shown in and read back from Qt's widgets. Texts are shown as UTF-8
// when they are valid UTF-8, otherwise as Windows-1252, and written back to the same bytes.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace elq::ui {

QString ToQString(std::string_view bytes);
// The bytes ToQString would show as text (UTF-8 unless the text was read as Windows-1252).
std::string ToUtf8(const QString& text);

}  // namespace elq::ui
