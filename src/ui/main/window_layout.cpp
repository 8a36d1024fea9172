/*
 * Widens the dialog and editor, and heightens the editor, with the window, each only when the
 * window leaves more than 100 or 680 to spare. For example, a width of 7000 gives a dialog width
 * of 300.
 */
#include "ui/main/window_layout.h"

namespace elq::ui {

ResizedSizes ApplyResizeRules(int windowWidth, int windowHeight, const ResizedSizes& current) {
    ResizedSizes sizes = current;
    const int dialogLeft = layout::kDialog.left;
    if (windowWidth - dialogLeft > 100) sizes.dialogWidth = windowWidth - dialogLeft - 100;
    if (windowWidth > 100) sizes.editorWidth = windowWidth - 100;
    if (windowHeight - layout::kDialog.height > 680) {
        sizes.editorHeight = windowHeight - layout::kDialog.height - 680;
    }
    return sizes;
}

}  // namespace elq::ui
