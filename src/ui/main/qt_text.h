// Byte strings of the core shown in and read back from Qt's widgets. Texts are shown as UTF-8
// when they are valid UTF-8, otherwise as Windows-1252, and written back to the same bytes.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace elq::ui {

QString ToQString(std::string_view bytes);
// The bytes for a text shown with ToQString(original). An unchanged text gives back original
// exactly. An edited one is written as Windows-1252 when original was shown that way and every
// character has a Windows-1252 byte, otherwise as UTF-8 (always so without an original).
std::string ToUtf8(const QString& text, std::string_view original = {});
// bytes as a menu item's text: an "&" in a file or port name shows as itself, not as a
// mnemonic.
QString MenuItemText(std::string_view bytes);

}  // namespace elq::ui
