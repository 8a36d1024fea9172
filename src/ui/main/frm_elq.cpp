// frmElq: construction (the start-up order), layout, resize rules and shut-down.
#include "ui/main/frm_elq.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QUrl>

#include "lang/compiler/compiler.h"
#include "midi/midi_errors.h"
#include "ui/main/anchored_area.h"
#include "ui/main/chain_editors.h"
#include "ui/main/code_editor.h"
#include "ui/main/console_view.h"
#include "ui/main/control_panel.h"
#include "ui/main/folder_box.h"
#include "ui/main/fonts.h"
#include "ui/main/help_viewer.h"
#include "ui/main/pane_splitter.h"
#include "ui/main/qt_text.h"
#include "ui/main/screen_fit.h"
#include "ui/main/shipped_patches.h"
#include "ui/main/window_layout.h"
#include "ui/pianoroll/frm_piano_roll.h"

namespace elq::ui {

namespace {

constexpr int kLabelGap = 3;  // pixels between Label1's text and the Section box

// Sets the object name, by which F1 help finds the part, and converts the twip box to pixel
// geometry.
template <typename Widget>
Widget* PlaceWidget(Widget* widget, const char* name, const TwipBox& rect) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(rect.ToPixels());
    return widget;
}

// Only local file URLs count, as file-name bytes. A null or URL-less payload gives an empty list,
// and callers refuse it.
std::vector<std::string> LocalFiles(const QMimeData* data) {
    std::vector<std::string> paths;
    if (data == nullptr || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    }
    return paths;
}

}  // namespace

// Each own_ member is made only when setup does not supply that service, and the pointer beside it
// then takes it. The own_ members must therefore be built before prompts_, dialogs_ and clock_,
// and those before session_, which is given them.
frmElq::frmElq(const WindowSetup& setup, QWidget* parent)
    : QMainWindow(parent),
      own_prompts_(setup.prompts ? nullptr : std::make_unique<MessageBoxPrompts>(this)),
      own_dialogs_(setup.dialogs ? nullptr : std::make_unique<QtFileDialogs>(this)),
      prompts_(setup.prompts ? setup.prompts : own_prompts_.get()),
      dialogs_(setup.dialogs ? setup.dialogs : own_dialogs_.get()),
      own_clock_(setup.clock ? nullptr : std::make_unique<SystemClock>()),
      clock_(setup.clock ? setup.clock : own_clock_.get()),
      session_(SessionSetup{setup.backend, setup.startFolder, setup.configFolder,
                            setup.recoveryFolder, std::string(ShippedPatchesText()), prompts_,
                            dialogs_, clock_}),
      start_folder_(setup.startFolder) {
    setObjectName(QStringLiteral("frmElq"));
    setAcceptDrops(true);
    // From here on the session knows this window as its view; the destructor clears that.
    session_.SetView(this);
    // The controls come first, because CreateEngine connects to dialog_, controls_ and the
    // buttons.
    CreateControls();
    CreateMenus();
    CreateKeys();
    CreateEngine();
    CreateEditors();
    StartUp();
    CreateRecovery();
    // The window sees events for every object in the application. The destructor removes the
    // filter.
    qApp->installEventFilter(this);
}

HelpViewer& frmElq::Help() {
    // The help window is created only on first use, with no parent, and is owned here.
    if (!help_) help_ = std::make_unique<HelpViewer>();
    return *help_;
}

frmElq::~frmElq() {
    // An empty listener stops device notices from calling into a window that is going away.
    Ports().SetDeviceListener({});
    qApp->removeEventFilter(this);
    editors_.reset();  // stops their playback while the engine is there
    // The session drops its engine pointer before the engine is destroyed, so it never holds a
    // dangling one.
    session_.SetEngine(nullptr);
    engine_.reset();  // ends a run before the store and ports go
    session_.SetView(nullptr);
}

void frmElq::CreateControls() {
    central_ = new QWidget(this);
    setCentralWidget(central_);
    CreatePanes();
    CreateButtons();
    CreateFolderBox();
    CreateOnScreenControls();
    CreateSectionBox();
    CreateEditor();
    CreateConsole();
    // The panes are arranged only after everything placed in them exists.
    ArrangePanes();
    CreateStatusLine();
    auto* line1 = new QFrame(central_);
    line1->setObjectName(QStringLiteral("Line1"));
    line1->setFrameShape(QFrame::HLine);
    line1->setGeometry(0, 0, width(), 1);
    // Raised so the one-pixel top line is drawn over the panes. resizeEvent keeps it as wide as
    // the window.
    line1->raise();
}

void frmElq::CreateButtons() {
    const QFont font = ControlFont();
    auto button = [&](const char* name, const char* caption, const TwipBox& rect) {
        auto* b =
            PlaceWidget(new QPushButton(QString::fromLatin1(caption), upper_left_), name, rect);
        b->setFont(font);
        return b;
    };
    btnRun_ = button("btnRun", "&Run", layout::kRun);
    btnStop_ = button("btnStop", "S&top", layout::kStop);
    btnSilence_ = button("btnSilence", "Si&lence", layout::kSilence);
    btnHelp_ = button("btnHelp", "H&elp", layout::kHelp);
    connect(btnRun_, &QPushButton::clicked, this, &frmElq::RunCommand);
    connect(btnStop_, &QPushButton::clicked, this, &frmElq::StopCommand);
    connect(btnSilence_, &QPushButton::clicked, this, &frmElq::SilenceCommand);
    connect(btnHelp_, &QPushButton::clicked, this, [this] { ShowHelpTopic(kTopicMainWindow); });
    auto* run = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this);
    connect(run, &QShortcut::activated, this, &frmElq::RunCommand);
    // This window-wide Escape shortcut is the one that FindReplaceBar's ShortcutOverride holds
    // back while the bar has the focus.
    auto* stop = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(stop, &QShortcut::activated, this, &frmElq::StopCommand);
}

void frmElq::CreateFolderBox() {
    folder_box_ = new FolderBox(upper_left_);
    folder_box_->UseList(session_.Folders());
    folder_box_->setFont(ControlFont());
}

void frmElq::CreateOnScreenControls() {
    controls_ = new ControlPanel(upper_left_);
    connect(controls_, &ControlPanel::controlAction, this,
            [this](int control, int action, int value) {
                // The signal gives the control first, and the engine takes the action first.
                engine_->ControlAction(action, control, value);
            });
    connect(controls_, &ControlPanel::settingsChanged, this, [this] {
        // Controls are numbered from 1 in the document and from 0 in Settings(); n = 1 reads index
        // 0.
        for (int n = 1; n <= lang::kControlCount; ++n) {
            Document().Control(n) = controls_->Settings()[static_cast<size_t>(n - 1)];
        }
        UpdateChanged();
    });
}

void frmElq::CreateSectionBox() {
    label1_ =
        PlaceWidget(new QLabel(QStringLiteral("Section:"), upper_left_), "Label1", layout::kLabel1);
    label1_->setFont(ControlFont());
    // The bold system font is wider than the box the layout gives: the label keeps its place
    // and takes the width its text needs; the Section box gives way, keeping its right edge
    // clear of the on-screen controls.
    label1_->adjustSize();
    section_ = PlaceWidget(new QComboBox(upper_left_), "Section", layout::kSection);
    const int sectionRight = section_->geometry().right();
    // Example: Section spans x 200 to 300 and the label's right edge is 210. The left edge becomes
    // max(200, 213) = 213, and the width 300 - 213 + 1 = 88 keeps the right edge at 300.
    const int sectionLeft = std::max(section_->x(), label1_->geometry().right() + kLabelGap);
    section_->setGeometry(sectionLeft, section_->y(), sectionRight - sectionLeft + 1,
                          section_->height());
    for (const char* name : lang::kSectionNames)
        section_->addItem(QString::fromLatin1(name));
    connect(section_, &QComboBox::activated, this, &frmElq::SelectSection);
}

void frmElq::CreateEditor() {
    editor_ = PlaceWidget(new CodeEditor(editor_pane_), "Editor", layout::kEditor);
    connect(editor_, &QPlainTextEdit::textChanged, this, [this] {
        // setting_editor_ marks text set by the program, which is not a user's change.
        if (!setting_editor_) UpdateChanged();
    });
}

void frmElq::CreateConsole() {
    dialog_ = PlaceWidget(new ConsoleView(upper_panes_), "Dialog", layout::kDialog);
    dialog_->setAcceptDrops(false);  // dropped files go to the window
    dialog_->setFont(EditorFont());
    console_flush_.setSingleShot(true);
    // Console output is gathered for 15 ms and written in one flush.
    console_flush_.setInterval(15);
    connect(&console_flush_, &QTimer::timeout, this, &frmElq::FlushConsole);
}

void frmElq::CreateEngine() {
    engine_ = std::make_unique<Engine>(Store(), Ports(), *prompts_, *clock_);
    session_.SetEngine(engine_.get());
    // Devices that changed, and a recovery copy that fell due, while a chain played are seen
    // to once it stops.
    connect(&engine_->Player(), &EnginePlayer::stopped, this, [this] {
        OnDevicesChanged();
        session_.RecoveryDue();
    });
    connect(engine_.get(), &Engine::consolePending, this, [this] {
        // The timer is started only when idle, so a burst of pending signals gives one flush 15 ms
        // after the first.
        if (!console_flush_.isActive()) console_flush_.start();
    });
    connect(engine_.get(), &Engine::compiled, this, &frmElq::OnCompiled);
    connect(engine_.get(), &Engine::finished, this, &frmElq::OnFinished);
    connect(engine_.get(), &Engine::controlValueShown, controls_, &ControlPanel::ShowValue);
    connect(engine_.get(), &Engine::inputStarted, this, [this] {
        // Pending output is shown before input starts, so the prompt text is in place.
        FlushConsole();
        dialog_->BeginInput();
        dialog_->setFocus();
    });
    connect(engine_.get(), &Engine::inputEnded, this, [this] {
        dialog_->EndInput();
        btnSilence_->setFocus();
    });
    connect(dialog_, &ConsoleView::replyEntered, this,
            [this](const QString& reply) { engine_->EnterReply(ToUtf8(reply)); });
    // The console passes the focus on only while the engine does not take keys.
    dialog_->SetFocusPassing([this] { return engine_->AcceptsKeys(); });
    key_repeat_timer_.setSingleShot(true);
    connect(&key_repeat_timer_, &QTimer::timeout, this, [this] {
        // When no more repeats arrive in time, the held key is released in the engine.
        if (const std::optional<int> key = key_repeats_.Flush()) engine_->KeyUp(*key);
    });
    connect(dialog_, &ConsoleView::focusPassed, this, [this] { btnStop_->setFocus(); });
}

void frmElq::StartUp() {
    PlaceCentred();
    RestorePaneSizes();
    // The first section is chosen before the session starts up.
    section_->setCurrentIndex(0);
    folder_box_->ShowFolder(start_folder_);
    ResetEventFilter(event_filter_);
    session_.StartUp();
    FillPortMenus();
    FillRecentMenu();
    Ports().SetDeviceListener([this] {
        // Queued, so OnDevicesChanged runs later from the window's event loop, not inside the
        // listener's call.
        QMetaObject::invokeMethod(this, &frmElq::OnDevicesChanged, Qt::QueuedConnection);
    });
    ShowDocument();
}

void frmElq::CreateRecovery() {
    // The timer is set up even when recovery is off.
    recovery_timer_.setSingleShot(true);
    connect(&recovery_timer_, &QTimer::timeout, this, [this] { session_.RecoveryDue(); });
    if (!Recovery().Enabled()) return;
    // Asked once the window is on the screen, not before it.
    QMetaObject::invokeMethod(this, &frmElq::OfferRecovery, Qt::QueuedConnection);
}

// At a large scale the starting size can be more than the screen: the window then fills it.
void frmElq::PlaceCentred() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen known, the window takes its starting size and the system places it.
    if (screen == nullptr) {
        resize(TwipsToPixels(layout::kWindowWidth), TwipsToPixels(layout::kWindowHeight));
        return;
    }
    const QRect area = screen->availableGeometry();
    QRect frame(QPoint(),
                QSize(TwipsToPixels(layout::kWindowWidth), TwipsToPixels(layout::kWindowHeight)));
    frame.moveCenter(area.center());
    PlaceFrame(FitInside(frame, area));
}

void frmElq::PlaceFrame(const QRect& frame) {
    // The size is set first, so the move puts the top-left corner where FitInside placed it.
    resize(frame.size());
    move(frame.topLeft());
}

void frmElq::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (auto* line1 = central_->findChild<QFrame*>(QStringLiteral("Line1"))) {
        line1->resize(width(), 1);
    }
}

void frmElq::dragEnterEvent(QDragEnterEvent* event) {
    // Files are refused while a program runs.
    if (!LocalFiles(event->mimeData()).empty() && !engine_->IsRunning())
        event->acceptProposedAction();
}

void frmElq::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths = LocalFiles(event->mimeData());
    // A drop with no local files is ignored and left unaccepted.
    if (paths.empty()) return;
    event->acceptProposedAction();
    OpenFiles(std::move(paths));
}

void frmElq::OpenFiles(std::vector<std::string> paths, bool named) {
    // The questions opening may ask come after the drag has ended.
    QMetaObject::invokeMethod(
        this, [this, paths = std::move(paths), named] { session_.DropFiles(paths, named); },
        Qt::QueuedConnection);
}

// Files dragged over any part of the window, the Editor among them, open as they would on the
// window itself: a text box would paste their names.
bool frmElq::FilterFileDrop(QWidget* widget, QEvent* event) {
    // The window's own events go to its handlers. Widgets of other windows, such as help or the
    // piano roll, are left alone.
    if (widget == this || widget->window() != this) return false;
    // Drag enter, drag move and drop events all derive from QDropEvent, so one cast serves each of
    // them.
    auto* drop = static_cast<QDropEvent*>(event);
    if (LocalFiles(drop->mimeData()).empty()) return false;
    if (event->type() == QEvent::Drop) {
        dropEvent(drop);
    } else if (!engine_->IsRunning()) {
        drop->acceptProposedAction();
    } else {
        // While a program runs the drag is refused, but the event is still consumed so the widget
        // does not paste names.
        drop->ignore();
    }
    return true;
}

void frmElq::closeEvent(QCloseEvent* event) {
    // ShutDown's result decides the close: false keeps the window open.
    if (ShutDown()) {
        event->accept();
    } else {
        event->ignore();
    }
}

bool frmElq::ShutDown() {
    return session_.ShutDown();
}

void frmElq::Closing() {
    // Pane sizes are kept before the other windows close.
    KeepPaneSizes();
    editors_->CloseAll();
    if (help_) help_->close();
}

}  // namespace elq::ui
