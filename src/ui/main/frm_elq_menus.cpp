// frmElq: the menus, and the commands of the Chain and Settings menus.
#include <QAction>
#include <QActionGroup>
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

// Titles and object names of the Chain submenus, in matching order; the indexes below pick from
// both and from chain_submenus_ and chain_items_, so a new entry needs its index and its own case
// in CreateChainMenu.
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

// Adds a menu to the bar with its title, where "&" marks the access letter, and an object name by
// which the menu can be found later.
QMenu* NamedMenu(QMenuBar* bar, const char* title, const char* name) {
    QMenu* menu = bar->addMenu(QString::fromLatin1(title));
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

}  // namespace

// The menus stand on the bar in the order of these calls: File, Chain, Settings, Help.
void frmElq::CreateMenus() {
    CreateFileMenu();
    CreateChainMenu();
    CreateSettingsMenu();
    CreateHelpMenu();
}

// Each command with keys takes them from KeysFor, given the platform's standard sequence for it
// and a Ctrl combination.
void frmElq::CreateFileMenu() {
    file_menu_ = NamedMenu(menuBar(), "&File", "mnuFile");
    file_menu_->addAction("&New program", this, &frmElq::NewProgramCommand)
        ->setShortcuts(KeysFor(QKeySequence::New, Qt::CTRL | Qt::Key_N));
    file_menu_->addAction("&Open program...", this, &frmElq::OpenProgramCommand)
        ->setShortcuts(KeysFor(QKeySequence::Open, Qt::CTRL | Qt::Key_O));
    file_menu_->addAction("&Save program", this, &frmElq::SaveProgramCommand)
        ->setShortcuts(KeysFor(QKeySequence::Save, Qt::CTRL | Qt::Key_S));
    file_menu_->addAction("Save program &as...", this, &frmElq::SaveProgramAsCommand)
        ->setShortcuts(KeysFor(QKeySequence::SaveAs, Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    // Open recent is left empty here; its items are made only when the File menu opens, so the
    // list and which entries are greyed follow the session at that moment.
    recent_menu_ = file_menu_->addMenu(QStringLiteral("Open &recent"));
    recent_menu_->setObjectName(QStringLiteral("mnuOpenRecent"));
    // A program deleted meanwhile shows greyed.
    connect(file_menu_, &QMenu::aboutToShow, this, &frmElq::FillRecentMenu);
    file_menu_->addSeparator();
    file_menu_->addAction("&Import text...", this, &frmElq::ImportTextCommand);
    file_menu_->addAction("&Export as text...", this, &frmElq::ExportTextCommand);
    file_menu_->addSeparator();
    file_menu_->addAction("Open &folder list...", this, [this] { session_.OpenFolderList(); });
    file_menu_->addAction("Save folder &list as...", this, [this] { session_.SaveFolderListAs(); });
    file_menu_->addSeparator();
    // Quitting closes the window: the same questions as its close box.
    file_menu_->addAction("E&xit", this, &QWidget::close)
        ->setShortcuts(KeysFor(QKeySequence::Quit, Qt::CTRL | Qt::Key_Q));
}

// The last programs, then the last MIDI files, newest first, numbered for the keyboard; one
// that is gone is shown greyed. A MIDI file opens in the first empty chain.
void frmElq::FillRecentMenu() {
    // Drops the items of the last opening; the menu owns them, so their connections go with them.
    recent_menu_->clear();
    // Counts items over both lists, so the numbers run on past the separator: three programs and
    // two MIDI files give 1 to 5.
    int number = 0;
    auto add = [&](const std::string& path, auto open) {
        ++number;
        // Items 1 to 9 get "&1 " to "&9 ", making the digit the access key; item 10 gets "1&0 ",
        // so 0 is its key; item 11 and later have no access key.
        QString mark = number < 10    ? QStringLiteral("&%1 ").arg(number)
                       : number == 10 ? QStringLiteral("1&0 ")
                                      : QStringLiteral("%1 ").arg(number);
        QAction* item = recent_menu_->addAction(mark + MenuItemText(path));
        item->setEnabled(PathExists(path));
        // The lambda keeps its own copy of path and the Session member to call, so each item opens
        // its own entry long after this loop has ended.
        connect(item, &QAction::triggered, this, [this, path, open] { (session_.*open)(path); });
    };
    for (const std::string& path : session_.Recent().Paths())
        add(path, &Session::OpenRecent);
    const std::vector<std::string>& midiFiles = session_.RecentMidiFiles().Paths();
    // At this point number counts programs only: the separator appears only when both lists have
    // entries.
    if (number > 0 && !midiFiles.empty()) recent_menu_->addSeparator();
    for (const std::string& path : midiFiles)
        add(path, &Session::OpenRecentMidiFile);
    // With both lists empty the submenu is greyed rather than opened empty.
    recent_menu_->setEnabled(number > 0);
}

// Fills the submenu on demand, the same way the File menu's opening does.
void frmElq::ShowRecentPrograms() {
    FillRecentMenu();
}

// One submenu per kChainSubmenus entry, each with one item per chain from 1 to kChainItems; the
// items start without text and take their captions each time Chain opens.
void frmElq::CreateChainMenu() {
    chain_menu_ = NamedMenu(menuBar(), "&Chain", "mnuChain");
    for (size_t m = 0; m < kChainSubmenus.size(); ++m) {
        QMenu* submenu = chain_menu_->addMenu(QString::fromLatin1(kChainSubmenus[m]));
        submenu->setObjectName(QString::fromLatin1(kChainSubmenuNames[m]));
        // chain_submenus_ and chain_items_ are indexed by m, in the order of kChainSubmenus.
        chain_submenus_[m] = submenu;
        // Chains are numbered from 1, so the item for chain c lands at index c - 1 of
        // chain_items_[m], the place RefreshChainCaptions writes to.
        for (int chain = 1; chain <= kChainItems; ++chain) {
            QAction* item = submenu->addAction(QString());
            // Only one of these tests matches a given m; chain is captured by value, so each item
            // calls its command with its own chain number.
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
            chain_items_[m].push_back(item);
        }
    }
    connect(chain_menu_, &QMenu::aboutToShow, this, &frmElq::RefreshChainCaptions);
}

// MIDI In and MIDI Out start empty: FillPortMenus makes their items, and RefreshPortChecks sets
// their checks each time Settings opens.
void frmElq::CreateSettingsMenu() {
    settings_menu_ = NamedMenu(menuBar(), "&Settings", "mnuSettings");
    midi_in_menu_ = settings_menu_->addMenu(QStringLiteral("MIDI &In"));
    midi_in_menu_->setObjectName(QStringLiteral("mnuMidiIn"));
    midi_out_menu_ = settings_menu_->addMenu(QStringLiteral("MIDI &Out"));
    midi_out_menu_->setObjectName(QStringLiteral("mnuMidiOut"));
    connect(settings_menu_, &QMenu::aboutToShow, this, &frmElq::RefreshPortChecks);
    settings_menu_->addSeparator();
    settings_menu_->addAction("&Event memory...", this, &frmElq::EventMemoryCommand)
        ->setObjectName(QStringLiteral("mnuEventMemory"));
    CreateMiddleCMenu();
}

// Three choices, the current one checked whenever the menu opens.
void frmElq::CreateMiddleCMenu() {
    middle_c_menu_ = settings_menu_->addMenu(QStringLiteral("Middle &C"));
    middle_c_menu_->setObjectName(QStringLiteral("mnuMiddleC"));
    // The group, owned by the submenu, makes the three items exclusive: checking one unchecks the
    // others.
    auto* group = new QActionGroup(middle_c_menu_);
    for (const MiddleC middle : {MiddleC::kC3, MiddleC::kC4, MiddleC::kC5}) {
        const QString name = QString::fromLatin1(MiddleCText(middle));
        QAction* item = middle_c_menu_->addAction(QStringLiteral("Key 60 is ") + name);
        item->setObjectName(QStringLiteral("mnuMiddle") + name);
        item->setCheckable(true);
        // The item keeps its MiddleC value as an int, so the opening handler below can match it
        // against the session's setting.
        item->setData(static_cast<int>(middle));
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, middle] { MiddleCCommand(middle); });
    }
    // The checks are read from session_.MiddleCSetting() on each opening, not left as the last
    // click set them.
    connect(middle_c_menu_, &QMenu::aboutToShow, this, [this] {
        for (QAction* item : middle_c_menu_->actions())
            item->setChecked(item->data().toInt() == static_cast<int>(session_.MiddleCSetting()));
    });
}

// The limit runs from 1 to kMaxStoreEvents in steps of 1000 and starts at the store's current
// limit; Cancel leaves ok false, and the session is not touched.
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

void frmElq::CreateHelpMenu() {
    help_menu_ = NamedMenu(menuBar(), "&Help", "mnuHelp");
    help_menu_->addAction("&Contents...", this, [this] { Help().ShowContents(); });
    help_menu_->addAction("&Using Help...", this, [this] { Help().ShowUsingHelp(); });
    help_menu_->addAction("&About ELQ...", this, [this] { ShowAbout(this); });
    help_menu_->addAction("U&ninstall...", this, [this] { ShowHelpTopic(kTopicUninstall); });
}

// Each chain's caption goes to its item in all five submenus, so chain 3's caption appears at
// index 2 of Events list, Piano roll, Clear, Load MIDI file and Save MIDI file.
void frmElq::RefreshChainCaptions() {
    for (int chain = 1; chain <= kChainItems; ++chain) {
        const QString caption = MenuItemText(session_.ChainCaption(chain));
        for (auto& items : chain_items_)
            items[static_cast<size_t>(chain - 1)]->setText(caption);
    }
}

// The items of both submenus, made again whenever devices come or go: one per device, absent
// ones included, so that every device keeps its number.
void frmElq::FillPortMenus() {
    // The menu and its item list are cleared together, so midi_in_items_[d] stays the item for
    // device d.
    midi_in_menu_->clear();
    midi_in_items_.clear();
    const InputPorts& inputs = Ports().Inputs();
    // d is the device's index in Inputs, and the same index goes to ToggleInPort.
    for (int d = 0; d < inputs.DeviceCount(); ++d) {
        QAction* item = midi_in_menu_->addAction(MenuItemText(inputs.MenuCaption(d)));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, d] { ToggleInPort(d); });
        midi_in_items_.push_back(item);
    }
    // With no input device the menu keeps its one empty item, which changes nothing.
    if (midi_in_items_.empty()) midi_in_menu_->addAction(QString());
    midi_out_menu_->clear();
    midi_out_items_.clear();
    const OutputPorts& outputs = Ports().Outputs();
    for (int d = 0; d < outputs.DeviceCount(); ++d) {
        QAction* item = midi_out_menu_->addAction(MenuItemText(outputs.MenuCaption(d)));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, d] { ToggleOutPort(d); });
        midi_out_items_.push_back(item);
    }
    // The new items start unchecked; their checks are read from the ports' selection here.
    RefreshPortChecks();
}

// The backend's thread told of changed devices. During a run the engine thread owns the ports
// and follows them itself; the menus are made again when the run ends, or when playback stops.
void frmElq::OnDevicesChanged() {
    if (session_.FollowDevices()) FillPortMenus();
}

void frmElq::RefreshPortChecks() {
    // Stops at the item count or at kCheckedDevices, whichever comes first: with 3 inputs d runs
    // from 0 to 2, and items from index 101 on are left as they are.
    for (size_t d = 0; d < midi_in_items_.size() && d < kCheckedDevices; ++d) {
        midi_in_items_[d]->setChecked(Ports().Inputs().Selected(static_cast<int>(d)));
    }
    for (size_t d = 0; d < midi_out_items_.size() && d < kCheckedDevices; ++d) {
        midi_out_items_[d]->setChecked(Ports().Outputs().Selected(static_cast<int>(d)));
    }
}

// The session changes the selection; the checks are then read back from Ports, so each item shows
// the state the session keeps, whatever Qt's own toggle set.
void frmElq::ToggleInPort(int device) {
    session_.ToggleInPort(device);
    RefreshPortChecks();
}

void frmElq::ToggleOutPort(int device) {
    session_.ToggleOutPort(device);
    RefreshPortChecks();
}

}  // namespace elq::ui
