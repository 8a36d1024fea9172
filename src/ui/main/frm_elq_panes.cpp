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

void frmElq::createPanes() {
    auto* column = new QVBoxLayout(central_);
    column->setContentsMargins(0, 0, 0, 0);
    panes_ = new PaneSplitter(Qt::Vertical, central_);
    panes_->setObjectName(QStringLiteral("paneSplitter"));
    panes_->setChildrenCollapsible(false);
    panes_->setHandleWidth(kEditorHandle);
    upperPanes_ = new PaneSplitter(Qt::Horizontal, panes_);
    upperPanes_->setObjectName(QStringLiteral("upperSplitter"));
    upperPanes_->setChildrenCollapsible(false);
    upperPanes_->setHandleWidth(kFolderHandle);
    upperLeft_ = new AnchoredArea(QSize(UpperLeftWidth(), UpperHeight()), upperPanes_);
    upperLeft_->setObjectName(QStringLiteral("upperLeft"));
    editorPane_ = new QWidget(panes_);
    editorPane_->setObjectName(QStringLiteral("editorPane"));
    column->addWidget(panes_);
}

// Called once the panes' widgets stand at their places in the layout table.
void frmElq::arrangePanes() {
    upperLeft_->Grow(folderBox_);
    upperLeft_->KeepToBottom(label1_);
    upperLeft_->KeepToBottom(section_);
    for (int n = 1; n <= lang::kControlCount; ++n) {
        upperLeft_->KeepToBottom(controls_->CaptionLabel(n));
        upperLeft_->KeepToBottom(controls_->ValueLabel(n));
    }
    upperLeft_->setMinimumSize(upperLeft_->sizeHint().width() / 2, UpperHeight());
    upperPanes_->addWidget(upperLeft_);
    upperPanes_->addWidget(dialog_);
    upperPanes_->setStretchFactor(0, 0);
    upperPanes_->setStretchFactor(1, 1);

    auto* editorColumn = new QVBoxLayout(editorPane_);
    editorColumn->setContentsMargins(0, 0, 0, 0);
    editorColumn->setSpacing(0);
    editorColumn->addWidget(editor_);
    findBar_ = new FindReplaceBar(editorPane_);
    findBar_->SetTarget(
        editor_->document(), [this] { return editor_->textCursor(); },
        [this](const QTextCursor& match) {
            editor_->setTextCursor(match);
            editor_->ensureCursorVisible();
        });
    connect(findBar_, &FindReplaceBar::closed, editor_, [this] { editor_->setFocus(); });
    editorColumn->addWidget(findBar_);
    panes_->setStretchFactor(0, 0);
    panes_->setStretchFactor(1, 1);
    upperPanes_->SetFirstSize(UpperLeftWidth());
    panes_->SetFirstSize(UpperHeight());
}

void frmElq::createStatusLine() {
    statusLine_ = new StatusLine(*statusBar());
    connect(editor_, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        const QTextCursor cursor = editor_->textCursor();
        statusLine_->ShowCaret(cursor.blockNumber() + 1, cursor.positionInBlock() + 1);
    });
    // Standby begins and ends inside the engine; the field looks while a run goes.
    runStateTimer_.setInterval(kRunStatePollMs);
    connect(&runStateTimer_, &QTimer::timeout, this, &frmElq::showRunState);
}

void frmElq::showRunState() {
    RunState state = RunState::kStopped;
    if (engine_ && engine_->IsRunning())
        state = engine_->AcceptsKeys() ? RunState::kStandby : RunState::kRunning;
    statusLine_->ShowRunState(state);
    if (state == RunState::kStopped) {
        runStateTimer_.stop();
    } else if (!runStateTimer_.isActive()) {
        runStateTimer_.start();
    }
}

// A saved arrangement replaces the starting one; a place no screen shows any more keeps the
// window centred.
void frmElq::restorePaneSizes() {
    const std::optional<PaneSizes> kept = ReadPaneSizes(session_.ConfigFolder());
    if (!kept) return;
    resize(kept->width, kept->height);
    const QRect frame(kept->x, kept->y, kept->width, kept->height);
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().intersects(frame)) {
            move(kept->x, kept->y);
            break;
        }
    }
    if (kept->maximized) setWindowState(windowState() | Qt::WindowMaximized);
    upperPanes_->SetFirstSize(kept->folderWidth);
    panes_->SetFirstSize(kept->upperHeight);
}

// Only what the user saw is kept: a window closed before it was shown has no arrangement.
void frmElq::keepPaneSizes() {
    if (!isVisible()) return;
    const QRect normal = isMaximized() ? normalGeometry() : QRect(pos(), size());
    PaneSizes sizes{normal.x(),
                    normal.y(),
                    normal.width(),
                    normal.height(),
                    isMaximized(),
                    panes_->sizes().value(0),
                    upperPanes_->sizes().value(0)};
    // elq.cfg's message says enough when the folder cannot be written.
    WritePaneSizes(session_.ConfigFolder(), sizes);
}

void frmElq::ShowPortNote(const std::string& text) {
    ShowNote(text);
    statusLine_->ShowNote(ToQString(text));
}

}  // namespace elq::ui
