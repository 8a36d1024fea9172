#include "ui/main/focus_help.h"

#include <QWidget>
#include <array>
#include <utility>

#include "ui/main/help_viewer.h"

namespace elq::ui {

namespace {

// Object name (or its start) of a part, and the heading of its place on the window's page.
constexpr std::array<std::pair<const char*, const char*>, 6> kParts{{
    {"Editor", "the-editor-and-the-sections"},
    {"Section", "the-editor-and-the-sections"},
    {"findBar", "finding-and-replacing"},
    {"Dialog", "the-console"},
    {"Frame1", "selected-folders"},
    {"ControlValue", "the-on-screen-controls"},
}};

}  // namespace

QUrl FocusHelpUrl(const QWidget* focus) {
    QUrl page = HelpViewer::TopicUrl(kTopicMainWindow);
    for (const QWidget* widget = focus; widget != nullptr; widget = widget->parentWidget()) {
        for (const auto& [name, anchor] : kParts) {
            if (!widget->objectName().startsWith(QLatin1String(name))) continue;
            page.setFragment(QString::fromLatin1(anchor));
            return page;
        }
    }
    return page;
}

}  // namespace elq::ui
