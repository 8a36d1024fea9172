// frmElq: the panes and their splitters, the pane sizes kept between starts, the status bar,
// and the note on ports that did not open at start-up.
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include "ui/main/anchored_area.h"
#include "ui/main/code_editor.h"
#include "ui/main/console_view.h"
#include "ui/main/control_panel.h"
#include "ui/main/find_replace_bar.h"
#include "ui/main/folder_box.h"
#include "ui/main/frm_elq.h"
#include "ui/main/pane_sizes.h"
#include "ui/main/pane_splitter.h"
#include "ui/main/qt_text.h"
#include "ui/main/screen_fit.h"
#include "ui/main/status_line.h"
#include "ui/main/window_layout.h"

namespace elq::ui {

namespace {

// The layout table's upper area: the buttons and the folder box end at the console's left
// edge less the splitter's handle, and the Section box is its lowest control.
constexpr int kFolderHandle = 7;
constexpr int kEditorHandle = 5;
constexpr int kRunStatePollMs = 200;

int UpperLeftWidth() {
    return layout::kDialog.ToPixels().left() - kFolderHandle;
}

int UpperHeight() {
    return layout::kSection.ToPixels().bottom() + 1;
}

}  // namespace

void frmElq::CreatePanes() {
    auto* column = new QVBoxLayout(central_);
    column->setContentsMargins(0, 0, 0, 0);
    panes_ = new PaneSplitter(Qt::Vertical, central_);
    panes_->setObjectName(QStringLiteral("paneSplitter"));
    panes_->setChildrenCollapsible(false);
    panes_->setHandleWidth(kEditorHandle);
    upper_panes_ = new PaneSplitter(Qt::Horizontal, panes_);
    upper_panes_->setObjectName(QStringLiteral("upperSplitter"));
    upper_panes_->setChildrenCollapsible(false);
    upper_panes_->setHandleWidth(kFolderHandle);
    upper_left_ = new AnchoredArea(QSize(UpperLeftWidth(), UpperHeight()), upper_panes_);
    upper_left_->setObjectName(QStringLiteral("upperLeft"));
    editor_pane_ = new QWidget(panes_);
    editor_pane_->setObjectName(QStringLiteral("editorPane"));
    column->addWidget(panes_);
}

// Called once the panes' widgets stand at their places in the layout table.
void frmElq::ArrangePanes() {
    upper_left_->Grow(folder_box_);
    upper_left_->KeepToBottom(label1_);
    upper_left_->KeepToBottom(section_);
    for (int n = 1; n <= lang::kControlCount; ++n) {
        upper_left_->KeepToBottom(controls_->CaptionLabel(n));
        upper_left_->KeepToBottom(controls_->ValueLabel(n));
    }
    upper_left_->setMinimumSize(upper_left_->sizeHint().width() / 2, UpperHeight());
    upper_panes_->addWidget(upper_left_);
    upper_panes_->addWidget(dialog_);
    upper_panes_->setStretchFactor(0, 0);
    upper_panes_->setStretchFactor(1, 1);

    auto* editorColumn = new QVBoxLayout(editor_pane_);
    editorColumn->setContentsMargins(0, 0, 0, 0);
    editorColumn->setSpacing(0);
    editorColumn->addWidget(editor_);
    find_bar_ = new FindReplaceBar(editor_pane_);
    find_bar_->SetTarget(
        editor_->document(), [this] { return editor_->textCursor(); },
        [this](const QTextCursor& match) {
            editor_->setTextCursor(match);
            editor_->ensureCursorVisible();
        });
    connect(find_bar_, &FindReplaceBar::closed, editor_, [this] { editor_->setFocus(); });
    editorColumn->addWidget(find_bar_);
    panes_->setStretchFactor(0, 0);
    panes_->setStretchFactor(1, 1);
    upper_panes_->SetFirstSize(UpperLeftWidth());
    panes_->SetFirstSize(UpperHeight());
}

void frmElq::CreateStatusLine() {
    status_line_ = new StatusLine(*statusBar());
    auto showCaret = [this] {
        const QTextCursor cursor = editor_->textCursor();
        status_line_->ShowCaret(cursor.blockNumber() + 1, cursor.positionInBlock() + 1);
    };
    connect(editor_, &QPlainTextEdit::cursorPositionChanged, this, showCaret);
    // An undo tells of the caret while it restores the text, and not when it puts the caret
    // back where it was: the place is read again once the undo is done.
    connect(editor_, &QPlainTextEdit::textChanged, this, showCaret, Qt::QueuedConnection);
    // Standby begins and ends inside the engine; the field looks while a run goes.
    run_state_timer_.setInterval(kRunStatePollMs);
    connect(&run_state_timer_, &QTimer::timeout, this, &frmElq::ShowRunState);
}

void frmElq::ShowRunState() {
    RunState state = RunState::kStopped;
    if (engine_ && engine_->IsRunning())
        state = engine_->AcceptsKeys() ? RunState::kStandby : RunState::kRunning;
    status_line_->ShowRunState(state);
    if (state == RunState::kStopped) {
        run_state_timer_.stop();
    } else if (!run_state_timer_.isActive()) {
        run_state_timer_.start();
    }
}

// A saved arrangement replaces the starting one, kept inside the screen it is on; a place no
// screen shows any more keeps the window where it starts.
void frmElq::RestorePaneSizes() {
    const std::optional<PaneSizes> kept = ReadPaneSizes(session_.ConfigFolder());
    if (!kept) return;
    QRect frame(kept->x, kept->y, kept->width, kept->height);
    bool shown = false;
    for (const QScreen* screen : QGuiApplication::screens())
        shown = shown || screen->availableGeometry().intersects(frame);
    if (!shown) frame.moveTopLeft(pos());
    PlaceFrame(FitInside(frame, AvailableAreaFor(*this, frame)));
    if (kept->maximized) setWindowState(windowState() | Qt::WindowMaximized);
    upper_panes_->SetFirstSize(kept->folderWidth);
    panes_->SetFirstSize(kept->upperHeight);
}

// Only what the user saw is kept: a window closed before it was shown has no arrangement.
void frmElq::KeepPaneSizes() {
    if (!isVisible()) return;
    const QRect normal = isMaximized() ? normalGeometry() : QRect(pos(), size());
    PaneSizes sizes{normal.x(),
                    normal.y(),
                    normal.width(),
                    normal.height(),
                    isMaximized(),
                    panes_->sizes().value(0),
                    upper_panes_->sizes().value(0)};
    // elq.cfg's message says enough when the folder cannot be written.
    static_cast<void>(WritePaneSizes(session_.ConfigFolder(), sizes));
}

void frmElq::ShowPortNote(const std::string& text) {
    ShowNote(text);
    status_line_->ShowNote(ToQString(text));
}

}  // namespace elq::ui
