// The pictures of the event list's image buttons, drawn here rather than loaded.
#pragma once

#include <QPixmap>
#include <QSize>

namespace elq::ui {

// 735 x 375 twips.
inline constexpr QSize kButtonPictureSize{49, 25};

QPixmap PlayPicture();
QPixmap StopPicture();
QPixmap HelpPicture();
QPixmap ClosePicture();

}  // namespace elq::ui
