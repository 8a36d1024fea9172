// frmElq: construction (the start-up order), layout, resize rules and shut-down.
#include "ui/main/frm_elq.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>

#include "lang/compiler.h"
#include "ui/main/anchored_area.h"
#include "ui/main/code_editor.h"
#include "ui/main/console_view.h"
#include "ui/main/control_panel.h"
#include "ui/main/event_memory_setting.h"
#include "ui/main/folder_box.h"
#include "ui/main/fonts.h"
#include "ui/main/help_viewer.h"
#include "ui/main/pane_splitter.h"
#include "ui/main/port_choices.h"
#include "ui/main/qt_text.h"
#include "ui/main/shipped_patches.h"
#include "ui/main/window_layout.h"
#include "ui/pianoroll/frm_piano_roll.h"

namespace elq::ui {

namespace {

constexpr int kLabelGap = 3;  // pixels between Label1's text and the Section box

template <typename Widget>
Widget* PlaceWidget(Widget* widget, const char* name, const TwipBox& rect) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(rect.ToPixels());
    return widget;
}

}  // namespace

frmElq::frmElq(const WindowSetup& setup, QWidget* parent)
    : QMainWindow(parent),
      ownPrompts_(setup.prompts ? nullptr : std::make_unique<MessageBoxPrompts>(this)),
      ownDialogs_(setup.dialogs ? nullptr : std::make_unique<QtFileDialogs>(this)),
      prompts_(setup.prompts ? setup.prompts : ownPrompts_.get()),
      dialogs_(setup.dialogs ? setup.dialogs : ownDialogs_.get()),
      ownClock_(setup.clock ? nullptr : std::make_unique<SystemClock>()),
      clock_(setup.clock ? setup.clock : ownClock_.get()),
      portPrompts_(*prompts_),
      ports_(std::make_unique<MidiPorts>(*setup.backend, portPrompts_)),
      startFolder_(setup.startFolder),
      configFolder_(setup.configFolder),
      recovery_(setup.recoveryFolder, *clock_) {
    setObjectName(QStringLiteral("frmElq"));
    createControls();
    createMenus();
    createKeys();
    createEngine();
    createPianoRoll();
    startUp();
    createRecovery();
    qApp->installEventFilter(this);
}

HelpViewer& frmElq::Help() {
    if (!help_) help_ = std::make_unique<HelpViewer>();
    return *help_;
}

frmElq::~frmElq() {
    ports_->SetDeviceListener({});
    qApp->removeEventFilter(this);
    pianoRoll_.reset();  // stops its playback while the engine is there
    engine_.reset();     // ends a run before the store and ports go
}

void frmElq::createControls() {
    central_ = new QWidget(this);
    setCentralWidget(central_);
    createPanes();
    createButtons();
    createFolderBox();
    createOnScreenControls();
    createSectionBox();
    createEditor();
    createConsole();
    arrangePanes();
    createStatusLine();
    auto* line1 = new QFrame(central_);
    line1->setObjectName(QStringLiteral("Line1"));
    line1->setFrameShape(QFrame::HLine);
    line1->setGeometry(0, 0, width(), 1);
    line1->raise();
}

void frmElq::createButtons() {
    const QFont font = ControlFont();
    auto button = [&](const char* name, const char* caption, const TwipBox& rect) {
        auto* b =
            PlaceWidget(new QPushButton(QString::fromLatin1(caption), upperLeft_), name, rect);
        b->setFont(font);
        return b;
    };
    btnRun_ = button("btnRun", "Run", layout::kRun);
    btnStop_ = button("btnStop", "Stop", layout::kStop);
    btnSilence_ = button("btnSilence", "Silence", layout::kSilence);
    btnHelp_ = button("btnHelp", "Help", layout::kHelp);
    connect(btnRun_, &QPushButton::clicked, this, &frmElq::RunCommand);
    connect(btnStop_, &QPushButton::clicked, this, &frmElq::StopCommand);
    connect(btnSilence_, &QPushButton::clicked, this, &frmElq::SilenceCommand);
    connect(btnHelp_, &QPushButton::clicked, this, [this] { ShowHelpTopic(kTopicMainWindow); });
    auto* run = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this);
    connect(run, &QShortcut::activated, this, &frmElq::RunCommand);
    auto* stop = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(stop, &QShortcut::activated, this, &frmElq::StopCommand);
}

void frmElq::createFolderBox() {
    folderBox_ = new FolderBox(upperLeft_);
    folderBox_->setFont(ControlFont());
}

void frmElq::createOnScreenControls() {
    controls_ = new ControlPanel(upperLeft_);
    connect(controls_, &ControlPanel::controlAction, this,
            [this](int control, int action, int value) {
                engine_->ControlAction(action, control, value);
            });
    connect(controls_, &ControlPanel::settingsChanged, this, [this] {
        for (int n = 1; n <= lang::kControlCount; ++n) {
            document_.Control(n) = controls_->Settings()[static_cast<size_t>(n - 1)];
        }
        document_.SetChanged(true);
        NoteChange();
    });
}

void frmElq::createSectionBox() {
    label1_ =
        PlaceWidget(new QLabel(QStringLiteral("Section:"), upperLeft_), "Label1", layout::kLabel1);
    label1_->setFont(ControlFont());
    // The bold system font is wider than the box the layout gives: the label keeps its place
    // and takes the width its text needs; the Section box gives way, keeping its right edge
    // clear of the on-screen controls.
    label1_->adjustSize();
    section_ = PlaceWidget(new QComboBox(upperLeft_), "Section", layout::kSection);
    const int sectionRight = section_->geometry().right();
    const int sectionLeft = std::max(section_->x(), label1_->geometry().right() + kLabelGap);
    section_->setGeometry(sectionLeft, section_->y(), sectionRight - sectionLeft + 1,
                          section_->height());
    for (const char* name : lang::kSectionNames)
        section_->addItem(QString::fromLatin1(name));
    connect(section_, &QComboBox::activated, this, &frmElq::SelectSection);
}

void frmElq::createEditor() {
    editor_ = PlaceWidget(new CodeEditor(editorPane_), "Editor", layout::kEditor);
    connect(editor_, &QPlainTextEdit::textChanged, this, [this] {
        if (settingEditor_) return;
        document_.SetChanged(true);
        NoteChange();
    });
}

void frmElq::createConsole() {
    dialog_ = PlaceWidget(new ConsoleView(upperPanes_), "Dialog", layout::kDialog);
    dialog_->setFont(EditorFont());
    consoleFlush_.setSingleShot(true);
    consoleFlush_.setInterval(15);
    connect(&consoleFlush_, &QTimer::timeout, this, &frmElq::FlushConsole);
}

void frmElq::createEngine() {
    engine_ = std::make_unique<Engine>(store_, *ports_, *prompts_, *clock_);
    // Devices that changed, and a recovery copy that fell due, while a chain played are seen
    // to once it stops.
    connect(&engine_->Player(), &EnginePlayer::stopped, this, [this] {
        OnDevicesChanged();
        OnRecoveryTimer();
    });
    connect(engine_.get(), &Engine::consolePending, this, [this] {
        if (!consoleFlush_.isActive()) consoleFlush_.start();
    });
    connect(engine_.get(), &Engine::compiled, this, &frmElq::OnCompiled);
    connect(engine_.get(), &Engine::finished, this, &frmElq::OnFinished);
    connect(engine_.get(), &Engine::controlValueShown, controls_, &ControlPanel::showValue);
    connect(engine_.get(), &Engine::inputStarted, this, [this] {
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
    dialog_->SetFocusPassing([this] { return engine_->AcceptsKeys(); });
    keyRepeatTimer_.setSingleShot(true);
    connect(&keyRepeatTimer_, &QTimer::timeout, this, [this] {
        if (const std::optional<int> key = keyRepeats_.Flush()) engine_->KeyUp(*key);
    });
    connect(dialog_, &ConsoleView::focusPassed, this, [this] { btnStop_->setFocus(); });
}

void frmElq::startUp() {
    placeCentred();
    restorePaneSizes();
    section_->setCurrentIndex(0);
    folderBox_->ShowFolder(startFolder_);
    readSettings();
    ResetEventFilter(eventFilter_);
    openStartPorts();
    FillPortMenus();
    ports_->SetDeviceListener([this] {
        QMetaObject::invokeMethod(this, &frmElq::OnDevicesChanged, Qt::QueuedConnection);
    });
    document_.NewProgram();
    ShowDocumentView();
    ShowControlSettings();
    UpdateTitle();
    store_.InitStore();
    pianoRoll_->SetSelectedChannel(0);
    pianoRoll_->SetSelectedTrack(1);
}

// Patch names, the ports checked last time and the folders the dialogs offer first.
void frmElq::readSettings() {
    PatchNamesLoad patches = LoadPatchNames(configFolder_, ShippedPatchesText());
    patchNames_ = patches.names;
    if (!patches.message.empty()) prompts_->ShowMessage(patches.message, "");
    Configuration config = StartConfiguration(startFolder_);
    const ConfigurationReadResult read = ReadConfiguration(configFolder_, config);
    if (!read.message.empty()) prompts_->ShowMessage(read.message, "");
    selectChosenPorts(config);
    if (const std::optional<int64_t> ceiling = ReadEventMemory(configFolder_))
        store_.SetMaxEvents(*ceiling);
    savedConfig_ = config;
    programFolder_ = config.ProgramFolder;
    midiFileFolder_ = config.MidiFileFolder;
}

// By name when names were kept (an absent port is listed and waits for its device), else by
// elq.cfg's numbers.
void frmElq::selectChosenPorts(const Configuration& config) {
    if (const std::optional<PortChoices> chosen = ReadPortChoices(configFolder_)) {
        for (const std::string& name : chosen->inputs)
            ports_->Inputs().SetSelected(ports_->Inputs().Remember(name), true);
        for (const std::string& name : chosen->outputs)
            ports_->Outputs().SetSelected(ports_->Outputs().Remember(name), true);
        return;
    }
    for (int d = 0; d < config_file::kPortFlags; ++d) {
        const auto i = static_cast<size_t>(d);
        ports_->Inputs().SetSelected(d, config.InPortSelected[i] != 0);
        ports_->Outputs().SetSelected(d, config.OutPortSelected[i] != 0);
    }
}

void frmElq::writeSettings() {
    Configuration config = savedConfig_;
    for (int d = 0; d < config_file::kPortFlags; ++d) {
        const auto i = static_cast<size_t>(d);
        // Devices that are not there now keep the choice they had.
        if (d < ports_->Inputs().DeviceCount()) {
            config.InPortSelected[i] = ports_->Inputs().Selected(d) ? -1 : 0;
        }
        if (d < ports_->Outputs().DeviceCount()) {
            config.OutPortSelected[i] = ports_->Outputs().Selected(d) ? -1 : 0;
        }
    }
    config.ProgramFolder = programFolder_;
    config.MidiFileFolder = midiFileFolder_;
    const FileResult written = WriteConfiguration(configFolder_, config);
    if (!written.ok) prompts_->ShowMessage(written.message, "");
    PortChoices chosen;
    for (int d = 0; d < ports_->Inputs().DeviceCount(); ++d) {
        if (ports_->Inputs().Selected(d)) chosen.inputs.push_back(ports_->Inputs().DeviceName(d));
    }
    for (int d = 0; d < ports_->Outputs().DeviceCount(); ++d) {
        if (ports_->Outputs().Selected(d))
            chosen.outputs.push_back(ports_->Outputs().DeviceName(d));
    }
    // elq.cfg's message says enough when the folder cannot be written.
    if (written.ok) WritePortChoices(configFolder_, chosen);
}

void frmElq::placeCentred() {
    resize(TwipsToPixels(layout::kWindowWidth), TwipsToPixels(layout::kWindowHeight));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void frmElq::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (auto* line1 = central_->findChild<QFrame*>(QStringLiteral("Line1"))) {
        line1->resize(width(), 1);
    }
}

void frmElq::closeEvent(QCloseEvent* event) {
    if (shutDown()) {
        event->accept();
    } else {
        event->ignore();
    }
}

bool frmElq::shutDown() {
    if (shutDown_) return true;
    // The chains belong to the run's thread until it has ended.
    engine_->StopAndWait();
    for (int chain = 1; chain <= kChainItems; ++chain) {
        if (store_.Header(chain).Changed && !AskSaveChain(chain)) return false;
    }
    if (!SettleProgram()) return false;
    shutDown_ = true;
    recovery_.Close();
    writeSettings();
    keepPaneSizes();
    pianoRoll_->hide();
    if (help_) help_->close();
    ports_->CloseAllPorts();
    return true;
}

}  // namespace elq::ui
