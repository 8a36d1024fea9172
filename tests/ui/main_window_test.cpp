// The main window at start-up, its program document and its Chain and Settings menus.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <filesystem>
#include <fstream>

#include "chains/chain_store.h"
#include "lang/documents/program_file.h"
#include "lang/scratch_folder.h"
#include "session/configuration.h"
#include "ui/main/twips.h"
#include "ui/window_fixture.h"

namespace elq::test {
namespace {

// Captions as the menu shows them, without the mnemonics' "&".
QString Shown(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An '&' is skipped and the character after it kept, so "&&" shows as "&" and "E&xit" as
        // "Exit"; a trailing '&' stays.
        if (text[i] == u'&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

// Separators have no text and show up as empty entries.
QStringList Captions(QMenu* menu) {
    QStringList captions;
    for (QAction* action : menu->actions())
        captions << Shown(action->text());
    return captions;
}

TEST_F(WindowTest, StartsAsANewProgramWithTheCaptionsOfItsControls) {
    EXPECT_EQ(window_->objectName(), "frmElq");
    EXPECT_EQ(TitleName(), "Elqworks - New program");
    EXPECT_EQ(window_->size(), QSize(800, 600));
    auto* section = Find<QComboBox>("Section");
    ASSERT_NE(section, nullptr);
    QStringList sections;
    for (int i = 0; i < section->count(); ++i)
        sections << section->itemText(i);
    // Section names in combo order; SelectSection takes these indices, 2 being MIDI Clocks.
    EXPECT_EQ(sections, QStringList({"Main", "MIDI In", "MIDI Clocks", "PC Key", "Mouse"}));
    EXPECT_EQ(section->currentIndex(), 0);
    for (auto [name, caption] : {std::pair{"btnRun", "Run"},
                                 {"btnStop", "Stop"},
                                 {"btnSilence", "Silence"},
                                 {"btnHelp", "Help"}}) {
        auto* button = Find<QPushButton>(name);
        ASSERT_NE(button, nullptr) << name;
        // The mnemonic "&" is removed before comparing.
        EXPECT_EQ(button->text().remove(u'&'), caption);
    }
    EXPECT_EQ(Find<QLabel>("Label1")->text(), "Section:");
    EXPECT_EQ(Find<QLabel>("ControlLabel3")->text(), "Ctrl-3");
    EXPECT_EQ(Find<QLabel>("ControlValue5")->text(), "64");
    // Controls are placed in twips: 2385 + 735 + 100 = 3220 twips, converted to pixels by
    // TwipsToPixels.
    EXPECT_EQ(Find<QLabel>("ControlLabel2")->x(), ui::TwipsToPixels(2385 + 735 + 100));
    EXPECT_NE(Find<QWidget>("Frame1"), nullptr);
    EXPECT_NE(Console(), nullptr);

    QStringList menus;
    for (QAction* action : window_->menuBar()->actions())
        menus << Shown(action->text());
    EXPECT_EQ(menus, QStringList({"File", "Chain", "Settings", "Help"}));
    // Empty captions are separators.
    EXPECT_EQ(Captions(Find<QMenu>("mnuFile")),
              QStringList({"New program", "Open program...", "Save program", "Save program as...",
                           "Open recent", "", "Import text...", "Export as text...", "",
                           "Open folder list...", "Save folder list as...", "", "Exit"}));
    EXPECT_EQ(Captions(Find<QMenu>("mnuMidiOut")),
              QStringList({"1: Out A", "2: Out B", "3: Out C"}));
    EXPECT_EQ(Captions(Find<QMenu>("mnuHelp")),
              QStringList({"Contents...", "Using Help...", "About ELQ...", "Uninstall..."}));
}

TEST_F(WindowTest, SwitchingSectionsKeepsTextsAndCaretsAndDoesNotMarkTheProgramChanged) {
    EXPECT_FALSE(window_->Document().Changed());
    QTest::keyClicks(Editor(), "DISPLAY 1");
    EXPECT_TRUE(window_->Document().Changed());
    window_->Document().SetChanged(false);
    QTextCursor caret = Editor()->textCursor();
    caret.setPosition(3);
    Editor()->setTextCursor(caret);

    // Each section keeps its own text and caret; MIDI Clocks starts empty.
    window_->SelectSection(2);
    EXPECT_EQ(Editor()->toPlainText(), "");
    QTest::keyClicks(Editor(), "X");
    window_->SelectSection(0);
    EXPECT_EQ(Editor()->toPlainText(), "DISPLAY 1");
    EXPECT_EQ(Editor()->textCursor().position(), 3);
    EXPECT_EQ(Find<QComboBox>("Section")->currentIndex(), 0);
    EXPECT_TRUE(window_->Document().Changed());  // the X typed into MIDI Clocks

    window_->Document().SetChanged(false);
    // Switching sections alone leaves Changed false; only typing set it.
    window_->SelectSection(2);
    EXPECT_EQ(Editor()->toPlainText(), "X");
    EXPECT_EQ(Editor()->textCursor().position(), 1);
    EXPECT_FALSE(window_->Document().Changed());
}

TEST_F(WindowTest, SaveAsOpenAndNewFollowTheDocument) {
    ScratchFolder folder;
    SetSection(0, "DISPLAY 'a'");
    SetSection(1, "SENDEVENT");
    // dialogs_.paths queues the paths the file dialog returns, one per command that asks. This one
    // has no extension, and the file lands as test.elq.
    dialogs_.paths.push_back(folder / "test");
    window_->SaveProgramAsCommand();
    // The title shows the name as chosen, "test"; opened later as "test.elq", it shows that name.
    EXPECT_EQ(TitleName(), "Elqworks - test");
    EXPECT_FALSE(window_->Document().Changed());
    ASSERT_TRUE(std::filesystem::exists(folder / "test.elq"));
    // Saving offered the program filter as the selected one.
    EXPECT_EQ(dialogs_.requests.back().selectedFilter, kElqFilesFilter);

    // New with unsaved changes asks once; No discards them.
    QTest::keyClicks(Editor(), "X");
    window_->NewProgramCommand();
    EXPECT_EQ(prompts_.questions, std::vector<std::string>{"Program has been changed, save it?"});
    EXPECT_EQ(TitleName(), "Elqworks - New program");
    EXPECT_EQ(Editor()->toPlainText(), "");

    dialogs_.paths.push_back(folder / "test.elq");
    // Opening restores both sections and leaves the document unchanged.
    window_->OpenProgramCommand();
    EXPECT_EQ(TitleName(), "Elqworks - test.elq");
    EXPECT_EQ(Editor()->toPlainText(), "DISPLAY 'a'");
    window_->SelectSection(1);
    EXPECT_EQ(Editor()->toPlainText(), "SENDEVENT");
    EXPECT_FALSE(window_->Document().Changed());
}

TEST_F(WindowTest, OpeningAFileThatIsNotAProgramLeavesTheDocumentAsItWas) {
    ScratchFolder folder;
    dialogs_.paths.push_back(folder / "mine.elq");
    SetSection(0, "DISPLAY 'kept'");
    window_->SaveProgramAsCommand();
    Editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(Editor(), " 2");
    const std::string foreign = folder / "notes.txt";
    // A file that exists but holds plain text, not a program.
    std::ofstream(foreign) << "shopping list";

    dialogs_.paths.push_back(foreign);
    prompts_.answers.push_back(false);  // do not save the changes first
    window_->OpenProgramCommand();
    EXPECT_EQ(prompts_.messages, std::vector<std::string>{"This is not an ELQ file!"});
    EXPECT_EQ(Editor()->toPlainText(), "DISPLAY 'kept' 2");
    // The refused file leaves the text, path, changed flag and title as they were.
    EXPECT_EQ(window_->Document().Path(), folder / "mine.elq");
    EXPECT_TRUE(window_->Document().Changed());
    EXPECT_EQ(TitleName(), "Elqworks - mine");

    dialogs_.paths.push_back(folder / "gone.elq");
    window_->OpenProgramCommand();
    // A missing file gets its own message: the full path followed by " not found".
    EXPECT_EQ(prompts_.messages.back(), folder / "gone.elq" + " not found");
}

TEST_F(WindowTest, ChainCaptionsShowEmptyNewOrTheFileName) {
    QMenu* load = Find<QMenu>("mnuChainLoad");
    // aboutToShow rebuilds the chain submenus. They hold 20 entries, and index 2 is chain 3.
    Find<QMenu>("mnuChain")->aboutToShow();
    ASSERT_EQ(load->actions().size(), 20);
    EXPECT_EQ(load->actions()[2]->text(), "3: < Empty >");
    ChainStore& store = window_->Store();
    // One event in chain 3 turns its caption from Empty to New in the Load, Clear and Events menus
    // alike.
    store.InsertAfter(3, 3, 0, 144, 60, 100, "", 0, 1, false);
    Find<QMenu>("mnuChain")->aboutToShow();
    EXPECT_EQ(load->actions()[2]->text(), "3: < New >");
    EXPECT_EQ(Find<QMenu>("mnuChainClear")->actions()[2]->text(), "3: < New >");
    EXPECT_EQ(Find<QMenu>("mnuChainEvents")->actions()[2]->text(), "3: < New >");

    // Saved, it carries the file's path; loaded into another chain, so does that one.
    ScratchFolder folder;
    dialogs_.paths.push_back(folder / "three");
    // Saved under "three", the file is written as three.mid, which the load into chain 7 then
    // picks.
    window_->SaveChainCommand(3);
    dialogs_.paths.push_back(folder / "three.mid");
    window_->LoadChainCommand(7);
    Find<QMenu>("mnuChain")->aboutToShow();
    const std::string path = folder / "three.mid";
    EXPECT_EQ(load->actions()[2]->text().toStdString(), "3: " + path);
    EXPECT_EQ(load->actions()[6]->text().toStdString(), "7: " + path);
    // The folder of the last chain file is kept with a trailing separator, as folder / "" gives.
    EXPECT_EQ(window_->MidiFileFolder(), std::string(folder / ""));

    // Clear asks; No leaves the chain, Yes empties it.
    prompts_.answers = {false, true};
    window_->ClearChainCommand(7);
    // IsEventPointer on First tells whether the chain still holds an event.
    EXPECT_TRUE(ChainStore::IsEventPointer(store.First(7)));
    window_->ClearChainCommand(7);
    EXPECT_FALSE(ChainStore::IsEventPointer(store.First(7)));
    EXPECT_EQ(prompts_.questions.back(), "OK to clear chain 7?");
}

TEST_F(WindowTest, SettingsItemsOpenAndCloseThePortsTheyCheck) {
    // Port 1 is the second item, "2: Out B".
    window_->ToggleOutPort(1);
    EXPECT_TRUE(backend_.OutputOpen(1));
    // aboutToShow refreshes the check marks from the open ports.
    Find<QMenu>("mnuSettings")->aboutToShow();
    EXPECT_TRUE(Find<QMenu>("mnuMidiOut")->actions()[1]->isChecked());
    EXPECT_FALSE(Find<QMenu>("mnuMidiOut")->actions()[0]->isChecked());
    window_->ToggleOutPort(1);
    EXPECT_FALSE(backend_.OutputOpen(1));
    EXPECT_FALSE(Find<QMenu>("mnuMidiOut")->actions()[1]->isChecked());
}

}  // namespace
}  // namespace elq::test

namespace elq::test {
namespace {

// The ports checked and the folders chosen come back at the next start.
TEST_F(WindowTest, ClosingWritesTheSettingsTheNextStartReads) {
    window_->ToggleOutPort(2);
    window_->ToggleInPort(0);
    // Closing writes the settings; OpenWindow then builds a new window that reads them.
    window_->close();
    ASSERT_TRUE(std::filesystem::exists(config_ / "elq.cfg"));
    OpenWindow();
    EXPECT_TRUE(window_->Ports().Outputs().IsOpen(2));
    EXPECT_TRUE(window_->Ports().Inputs().IsOpen(0));
    EXPECT_FALSE(window_->Ports().Outputs().IsOpen(0));
    EXPECT_TRUE(prompts_.messages.empty());
}

// The system numbers its ports in the order the devices were plugged in; a port chosen last
// time is found again by its name, and elq.cfg keeps its layout.
TEST_F(WindowTest, ChosenPortsAreFoundByNameAfterARestartInAnotherOrder) {
    window_->ToggleOutPort(1);  // Out B
    window_->ToggleInPort(1);   // In B
    window_->close();
    std::string chosen;
    // Port choices live in midi-ports.txt, inputs before outputs, each line a direction and a name
    // separated by a tab.
    ASSERT_TRUE(ReadFileBytes(config_ / "midi-ports.txt", chosen).ok());
    EXPECT_TRUE(chosen.ends_with("in\tIn B\nout\tOut B\n")) << chosen;
    std::string cfg;
    ASSERT_TRUE(ReadFileBytes(config_ / "elq.cfg", cfg).ok());
    // elq.cfg is as long as an encoded start configuration, so the chosen ports add nothing to it.
    EXPECT_EQ(cfg.size(), EncodeConfiguration(StartConfiguration(config_ / "")).size());

    // The new backend lists the devices in another order and with numbers after the names: In B is
    // now input 0 and Out B is output 2.
    other_backend_ = std::make_unique<VirtualMidiBackend>(
        clock_, std::vector<std::string>{"In B 30:0", "In A"},
        std::vector<std::string>{"Out C", "Out A", "Out B 31:0"});
    OpenWindow(other_backend_.get());
    EXPECT_TRUE(window_->Ports().Outputs().IsOpen(2));
    // The old indices now hold other devices, which are not selected.
    EXPECT_FALSE(window_->Ports().Outputs().Selected(1));
    EXPECT_TRUE(window_->Ports().Inputs().IsOpen(0));
    EXPECT_FALSE(window_->Ports().Inputs().Selected(1));
    EXPECT_TRUE(prompts_.messages.empty());
}

// The event ceiling is a setting of its own file; elq.cfg keeps its layout.
TEST_F(WindowTest, EventMemorySettingSetsTheCeilingAtStart) {
    EXPECT_EQ(window_->Store().MaxEvents(), DefaultMaxEvents());
    ASSERT_NE(window_->findChild<QAction*>("mnuEventMemory"), nullptr);
    window_->close();
    // Written after close, so the next OpenWindow reads 5000 from it.
    ASSERT_TRUE(WriteFileSafely(config_ / "event-memory.txt", "max-events=5000\n").ok());
    OpenWindow();
    EXPECT_EQ(window_->Store().MaxEvents(), 5000);
    window_->close();
    std::string cfg;
    ASSERT_TRUE(ReadFileBytes(config_ / "elq.cfg", cfg).ok());
    // The ceiling leaves elq.cfg the same size as a start configuration.
    EXPECT_EQ(cfg.size(), EncodeConfiguration(StartConfiguration(config_ / "")).size());
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(WindowTest, AnAbsentChosenPortIsListedAndFollowsItsDevice) {
    // A saved output port that no device offers.
    ASSERT_TRUE(WriteFileSafely(config_ / "midi-ports.txt", "out\tKeys 20:0\n").ok());
    OpenWindow();
    QMenu* out = Find<QMenu>("mnuMidiOut");
    // Listed after the present ports with "(absent)", and still checked.
    EXPECT_EQ(Captions(out),
              QStringList({"1: Out A", "2: Out B", "3: Out C", "4: Keys 20:0 (absent)"}));
    out->aboutToShow();
    EXPECT_TRUE(out->actions()[3]->isChecked());

    backend_.Plug(MidiBackend::Direction::Out, "Keys 24:0");
    backend_.Announce();
    // The announcement is handled later, hence the waits. A Keys device with other numbers takes
    // the absent fourth entry, opens as output 3 and loses the "(absent)" mark.
    ASSERT_TRUE(QTest::qWaitFor([&] { return backend_.OutputOpen(3); }, kTimeoutMs));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Captions(out).size() == 4 && Captions(out)[3] == "4: Keys 24:0"; },
        kTimeoutMs));

    // Once that device goes, entry 4 turns absent again under its latest name, and the new Pads
    // device gets a fifth entry without being opened.
    backend_.Unplug(MidiBackend::Direction::Out, "Keys 24:0");
    backend_.Plug(MidiBackend::Direction::Out, "Pads 25:0");
    backend_.Announce();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Captions(out).size() == 5; }, kTimeoutMs));
    EXPECT_EQ(Captions(out), QStringList({"1: Out A", "2: Out B", "3: Out C",
                                          "4: Keys 24:0 (absent)", "5: Pads 25:0"}));
    EXPECT_FALSE(backend_.OutputOpen(3));
    EXPECT_TRUE(prompts_.messages.empty());
}

}  // namespace
}  // namespace elq::test
