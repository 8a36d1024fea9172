// frmElq: the menus, and the commands of the Chain and Settings menus.
#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>

#include "session/paths.h"
#include "ui/main/about_box.h"
#include "ui/main/frm_elq.h"
#include "ui/main/help_viewer.h"
#include "ui/main/key_bindings.h"
#include "ui/main/qt_text.h"

namespace elq::ui {

namespace {

constexpr std::array<const char*, 5> kChainSubmenus{"&Events list", "&Piano roll", "&Clear",
                                                    "&Load MIDI file", "&Save MIDI file"};
constexpr std::array<const char*, 5> kChainSubmenuNames{
    "mnuChainEvents", "mnuChainPianoRoll", "mnuChainClear", "mnuChainLoad", "mnuChainSave"};
constexpr size_t kEventsMenu = 0;
constexpr size_t kPianoRollMenu = 1;
constexpr size_t kClearMenu = 2;
constexpr size_t kLoadMenu = 3;
constexpr size_t kSaveMenu = 4;
// The Settings items carry check marks for the first devices only.
constexpr int kCheckedDevices = 101;

QMenu* NamedMenu(QMenuBar* bar, const char* title, const char* name) {
    QMenu* menu = bar->addMenu(QString::fromLatin1(title));
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

}  // namespace

void frmElq::createMenus() {
    createFileMenu();
    createChainMenu();
    createSettingsMenu();
    createHelpMenu();
}

void frmElq::createFileMenu() {
    fileMenu_ = NamedMenu(menuBar(), "&File", "mnuFile");
    fileMenu_->addAction("&New program", this, &frmElq::NewProgramCommand)
        ->setShortcuts(KeysFor(QKeySequence::New, Qt::CTRL | Qt::Key_N));
    fileMenu_->addAction("&Open program...", this, &frmElq::OpenProgramCommand)
        ->setShortcuts(KeysFor(QKeySequence::Open, Qt::CTRL | Qt::Key_O));
    fileMenu_->addAction("&Save program", this, &frmElq::SaveProgramCommand)
        ->setShortcuts(KeysFor(QKeySequence::Save, Qt::CTRL | Qt::Key_S));
    fileMenu_->addAction("Save program &as...", this, &frmElq::SaveProgramAsCommand)
        ->setShortcuts(KeysFor(QKeySequence::SaveAs, Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    recentMenu_ = fileMenu_->addMenu(QStringLiteral("Open &recent"));
    recentMenu_->setObjectName(QStringLiteral("mnuOpenRecent"));
    // A program deleted meanwhile shows greyed.
    connect(fileMenu_, &QMenu::aboutToShow, this, &frmElq::FillRecentMenu);
    fileMenu_->addSeparator();
    fileMenu_->addAction("&Import text...", this, &frmElq::ImportTextCommand);
    fileMenu_->addAction("&Export as text...", this, &frmElq::ExportTextCommand);
    fileMenu_->addSeparator();
    fileMenu_->addAction("Open &folder list...", this, [this] { session_.OpenFolderList(); });
    fileMenu_->addAction("Save folder &list as...", this, [this] { session_.SaveFolderListAs(); });
    fileMenu_->addSeparator();
    // Quitting closes the window: the same questions as its close box.
    fileMenu_->addAction("E&xit", this, &QWidget::close)
        ->setShortcuts(KeysFor(QKeySequence::Quit, Qt::CTRL | Qt::Key_Q));
}

// The last programs, newest first; one that is gone is shown greyed.
void frmElq::FillRecentMenu() {
    recentMenu_->clear();
    for (const std::string& path : session_.Recent().Paths()) {
        QAction* item = recentMenu_->addAction(MenuItemText(path));
        item->setEnabled(PathExists(path));
        connect(item, &QAction::triggered, this, [this, path] { session_.OpenRecent(path); });
    }
    recentMenu_->setEnabled(!session_.Recent().Paths().empty());
}

void frmElq::ShowRecentPrograms() {
    FillRecentMenu();
}

void frmElq::createChainMenu() {
    chainMenu_ = NamedMenu(menuBar(), "&Chain", "mnuChain");
    for (size_t m = 0; m < kChainSubmenus.size(); ++m) {
        QMenu* submenu = chainMenu_->addMenu(QString::fromLatin1(kChainSubmenus[m]));
        submenu->setObjectName(QString::fromLatin1(kChainSubmenuNames[m]));
        chainSubmenus_[m] = submenu;
        for (int chain = 1; chain <= kChainItems; ++chain) {
            QAction* item = submenu->addAction(QString());
            if (m == kEventsMenu)
                connect(item, &QAction::triggered, this,
                        [this, chain] { EventListCommand(chain); });
            if (m == kPianoRollMenu)
                connect(item, &QAction::triggered, this,
                        [this, chain] { PianoRollCommand(chain); });
            if (m == kClearMenu)
                connect(item, &QAction::triggered, this,
                        [this, chain] { ClearChainCommand(chain); });
            if (m == kLoadMenu)
                connect(item, &QAction::triggered, this,
                        [this, chain] { LoadChainCommand(chain); });
            if (m == kSaveMenu)
                connect(item, &QAction::triggered, this,
                        [this, chain] { SaveChainCommand(chain); });
            chainItems_[m].push_back(item);
        }
    }
    connect(chainMenu_, &QMenu::aboutToShow, this, &frmElq::RefreshChainCaptions);
}

void frmElq::createSettingsMenu() {
    settingsMenu_ = NamedMenu(menuBar(), "&Settings", "mnuSettings");
    midiInMenu_ = settingsMenu_->addMenu(QStringLiteral("MIDI &In"));
    midiInMenu_->setObjectName(QStringLiteral("mnuMidiIn"));
    midiOutMenu_ = settingsMenu_->addMenu(QStringLiteral("MIDI &Out"));
    midiOutMenu_->setObjectName(QStringLiteral("mnuMidiOut"));
    connect(settingsMenu_, &QMenu::aboutToShow, this, &frmElq::RefreshPortChecks);
    settingsMenu_->addSeparator();
    settingsMenu_->addAction("&Event memory...", this, &frmElq::EventMemoryCommand)
        ->setObjectName(QStringLiteral("mnuEventMemory"));
}

void frmElq::EventMemoryCommand() {
    const QString question =
        QStringLiteral(
            "Most events the chains may hold together (the default, %1, is about a "
            "quarter of the memory):")
            .arg(DefaultMaxEvents());
    bool ok = false;
    const int events = QInputDialog::getInt(this, QStringLiteral("Event memory"), question,
                                            static_cast<int>(Store().MaxEvents()), 1,
                                            static_cast<int>(kMaxStoreEvents), 1000, &ok);
    if (ok) session_.SetEventMemory(events);
}

void frmElq::createHelpMenu() {
    helpMenu_ = NamedMenu(menuBar(), "&Help", "mnuHelp");
    helpMenu_->addAction("&Contents...", this, [this] { Help().ShowContents(); });
    helpMenu_->addAction("&Using Help...", this, [this] { Help().ShowUsingHelp(); });
    helpMenu_->addAction("&About ELQ...", this, [this] { ShowAbout(this); });
    helpMenu_->addAction("U&ninstall...", this, [this] { ShowHelpTopic(kTopicUninstall); });
}

void frmElq::RefreshChainCaptions() {
    for (int chain = 1; chain <= kChainItems; ++chain) {
        const QString caption = MenuItemText(session_.ChainCaption(chain));
        for (auto& items : chainItems_)
            items[static_cast<size_t>(chain - 1)]->setText(caption);
    }
}

// The items of both submenus, made again whenever devices come or go: one per device, absent
// ones included, so that every device keeps its number.
void frmElq::FillPortMenus() {
    midiInMenu_->clear();
    midiInItems_.clear();
    const InputPorts& inputs = Ports().Inputs();
    for (int d = 0; d < inputs.DeviceCount(); ++d) {
        QAction* item = midiInMenu_->addAction(MenuItemText(inputs.MenuCaption(d)));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, d] { ToggleInPort(d); });
        midiInItems_.push_back(item);
    }
    // With no input device the menu keeps its one empty item, which changes nothing.
    if (midiInItems_.empty()) midiInMenu_->addAction(QString());
    midiOutMenu_->clear();
    midiOutItems_.clear();
    const OutputPorts& outputs = Ports().Outputs();
    for (int d = 0; d < outputs.DeviceCount(); ++d) {
        QAction* item = midiOutMenu_->addAction(MenuItemText(outputs.MenuCaption(d)));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, d] { ToggleOutPort(d); });
        midiOutItems_.push_back(item);
    }
    RefreshPortChecks();
}

// The backend's thread told of changed devices. During a run the engine thread owns the ports
// and follows them itself; the menus are made again when the run ends, or when playback stops.
void frmElq::OnDevicesChanged() {
    if (session_.FollowDevices()) FillPortMenus();
}

void frmElq::RefreshPortChecks() {
    for (size_t d = 0; d < midiInItems_.size() && d < kCheckedDevices; ++d) {
        midiInItems_[d]->setChecked(Ports().Inputs().Selected(static_cast<int>(d)));
    }
    for (size_t d = 0; d < midiOutItems_.size() && d < kCheckedDevices; ++d) {
        midiOutItems_[d]->setChecked(Ports().Outputs().Selected(static_cast<int>(d)));
    }
}

void frmElq::ToggleInPort(int device) {
    session_.ToggleInPort(device);
    RefreshPortChecks();
}

void frmElq::ToggleOutPort(int device) {
    session_.ToggleOutPort(device);
    RefreshPortChecks();
}

}  // namespace elq::ui
