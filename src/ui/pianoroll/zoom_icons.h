// The pictures of the zoom buttons, drawn here: arrows pointing together for a smaller time
// scale, apart for a larger one.
#pragma once

#include <QIcon>

namespace elq::pianoroll {

QIcon SmallerScaleIcon();
QIcon LargerScaleIcon();

}  // namespace elq::pianoroll
