// The main window as a desktop window: mnemonics and standard keys, the unsaved marker, the
// status bar, F1 on the part that has the focus, pane sizes kept between starts, the theme's
// colours, and a port that does not open at start-up.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTextBrowser>
#include <filesystem>
#include <set>

#include "midi/midi_errors.h"
#include "session/configuration_format.h"
#include "session/port_choices.h"
#include "ui/main/code_editor.h"
#include "ui/main/elq_highlighter.h"
#include "ui/main/help_viewer.h"
#include "ui/main/pane_sizes.h"
#include "ui/main/syntax_colours.h"
#include "ui/window_fixture.h"

namespace elq::test {
namespace {

// Returns the lowercased character after the first '&', or a null QChar when there is no '&' or it
// ends the text. For example, "&File" gives 'f'.
QChar Mnemonic(const QString& text) {
    const qsizetype at = text.indexOf(u'&');
    return at >= 0 && at + 1 < text.size() ? text[at + 1].toLower() : QChar();
}

// Every menu of the bar and every item of a menu has its own Alt letter.
TEST_F(WindowTest, MenusAndTheirItemsHaveDistinctMnemonics) {
    std::vector<QMenu*> menus;
    for (QAction* action : window_->menuBar()->actions())
        menus.push_back(action->menu());
    // mnuChain is checked as well as the menus reached from the bar.
    menus.push_back(Find<QMenu>("mnuChain"));
    for (QMenu* menu : menus) {
        std::set<QChar> letters;
        for (QAction* item : menu->actions()) {
            // Items starting with "1:" are skipped, as are separators.
            if (item->isSeparator() || item->text().startsWith(QStringLiteral("1:"))) continue;
            const QChar letter = Mnemonic(item->text());
            EXPECT_FALSE(letter.isNull()) << item->text().toStdString();
            // insert() reports false when another item of the same menu already has this letter.
            EXPECT_TRUE(letters.insert(letter).second) << item->text().toStdString();
        }
    }
    EXPECT_EQ(Mnemonic(window_->menuBar()->actions()[0]->text()), u'f');
}

TEST_F(WindowTest, FileItemsCarryTheStandardKeys) {
    auto keysOf = [&](const char* caption) {
        for (QAction* item : Find<QMenu>("mnuFile")->actions()) {
            // The '&' is removed before comparing, so a caption matches its mnemonic text. A
            // caption that is not found gives an empty list, and the check fails.
            if (QString(item->text()).remove(u'&') == QLatin1String(caption))
                return item->shortcuts();
        }
        return QList<QKeySequence>();
    };
    EXPECT_TRUE(keysOf("Save program as...").contains(QKeySequence("Ctrl+Shift+S")));
    EXPECT_TRUE(keysOf("Exit").contains(QKeySequence("Ctrl+Q")));
    EXPECT_TRUE(keysOf("Open program...").contains(QKeySequence("Ctrl+O")));
}

TEST_F(WindowTest, AltWithALetterNeverTypesIntoTheEditor) {
    QTest::keyClick(Editor(), Qt::Key_F, Qt::AltModifier);
    QTest::keyClick(Editor(), Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(Editor()->toPlainText(), "");
    EXPECT_FALSE(window_->Document().Changed());
}

TEST_F(WindowTest, TheTitleMarksAnUnsavedProgram) {
    // "[*]" is the placeholder that Qt replaces with the modified marker.
    EXPECT_TRUE(window_->windowTitle().endsWith(QStringLiteral("[*]")));
    EXPECT_FALSE(window_->isWindowModified());
    QTest::keyClicks(Editor(), "DISPLAY 1");
    EXPECT_TRUE(window_->isWindowModified());
    ScratchFolder folder;
    dialogs_.paths.push_back(folder / "tune");
    window_->SaveProgramAsCommand();
    EXPECT_FALSE(window_->isWindowModified());
    // The title shows the name as given to the dialog, without the marker.
    EXPECT_EQ(TitleName(), "Elqworks - tune");
    window_->NewProgramCommand();
    EXPECT_FALSE(window_->isWindowModified());
}

TEST_F(WindowTest, TheStatusBarShowsTheCaretAndTheRunState) {
    auto* caret = Find<QLabel>("statusCaret");
    auto* state = Find<QLabel>("statusRun");
    ASSERT_NE(caret, nullptr);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(caret->text(), "Line 1, Col 1");
    EXPECT_EQ(state->text(), "Stopped");
    QTest::keyClicks(Editor(), "STARTSTANDBY");
    QTest::keyClick(Editor(), Qt::Key_Return);
    QTest::keyClicks(Editor(), "  ;x");
    // "  ;x" is four characters, so the caret stands after them in column 5, counted from 1.
    EXPECT_EQ(caret->text(), "Line 2, Col 5");
    StartRun();
    EXPECT_EQ(state->text(), "Running");
    WaitForStandby();
    // The change to Standby is only waited for, not taken as immediate.
    EXPECT_TRUE(QTest::qWaitFor([&] { return state->text() == "Standby"; }, kTimeoutMs));
    window_->StopCommand();
    WaitFinished();
    EXPECT_EQ(state->text(), "Stopped");
}

// In standby Escape is the program's PC key; Ctrl+Break stops the run.
TEST_F(WindowTest, CtrlBreakStopsStandbyWhereEscapeBelongsToTheProgram) {
    window_->show();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    SetSection(0, "STARTSTANDBY");
    // Section 3 prints each PC key the program receives, so Escape shows up in the console.
    SetSection(3, "DISPLAY 'key' KeyNumber KeyAction");
    StartRun();
    WaitForStandby();
    QTest::keyClick(Find<QWidget>("btnStop"), Qt::Key_Escape);
    WaitForConsole("key 27 2");
    EXPECT_TRUE(window_->RunEngine().IsRunning());
    // Ctrl+Pause is Ctrl+Break.
    QTest::keyClick(Find<QWidget>("btnStop"), Qt::Key_Pause, Qt::ControlModifier);
    WaitFinished();
    EXPECT_TRUE(ConsoleHas("Stopped"));
}

TEST_F(WindowTest, F1ShowsTheHelpOnThePartThatHasTheFocus) {
    window_->show();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    const struct {
        QWidget* focus;
        const char* fragment;
    } cases[] = {
        {Editor(), "the-editor-and-the-sections"},
        {Console(), "the-console"},
        {Find<QWidget>("FolderList"), "selected-folders"},
        {Find<QWidget>("ControlValue2"), "the-on-screen-controls"},
        {Find<QWidget>("btnRun"), ""},
    };
    for (const auto& c : cases) {
        // The window is made active again on each pass, because the help window shown by the
        // previous pass can take the activation.
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        c.focus->setFocus();
        QTest::keyClick(c.focus, Qt::Key_F1);
        // The help browser is looked for among the application's children first, then inside each
        // top-level widget.
        auto* browser = qApp->findChild<QTextBrowser*>("helpBrowser");
        if (browser == nullptr) {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* found = top->findChild<QTextBrowser*>("helpBrowser")) browser = found;
            }
        }
        ASSERT_NE(browser, nullptr) << c.fragment;
        EXPECT_TRUE(browser->source().path().endsWith("main_window.md")) << c.fragment;
        EXPECT_EQ(browser->source().fragment(), QLatin1String(c.fragment));
        EXPECT_TRUE(browser->window()->isVisible());
    }
}

TEST_F(WindowTest, PaneSizesAndTheWindowAreKeptBesideAnUnchangedConfiguration) {
    auto* panes = Find<QSplitter>("paneSplitter");
    auto* upper = Find<QSplitter>("upperSplitter");
    ASSERT_NE(panes, nullptr);
    ASSERT_NE(upper, nullptr);
    window_->resize(900, 700);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    // The starting arrangement: the layout table's console left edge and editor below it.
    EXPECT_EQ(Console()->mapTo(window_.get(), QPoint(0, 0)).x(), 440);
    panes->setSizes({300, 300});
    upper->setSizes({520, 300});
    const QList<int> upperSizes = panes->sizes();
    const int folderWidth = upper->sizes()[0];
    // Closing writes both elq.cfg and the pane sizes file.
    ASSERT_TRUE(window_->close());
    const std::string cfg = config_ / "elq.cfg";
    ASSERT_TRUE(std::filesystem::exists(cfg));
    // Both dialog folders are the start folder; nothing else went into elq.cfg.
    const std::string start = config_ / "";
    // The file is its fixed part plus the start folder path twice, once for each dialog folder.
    EXPECT_EQ(std::filesystem::file_size(cfg), config_file::kFixedBytes + 2 * start.size());
    ASSERT_TRUE(std::filesystem::exists(config_ / std::string(ui::kPaneSizesFileName)));

    OpenWindow();
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    // Kept, but never more than the screen holds.
    EXPECT_EQ(window_->size(), QSize(900, 700).boundedTo(window_->screen()->availableSize()));
    EXPECT_EQ(Find<QSplitter>("paneSplitter")->sizes()[0], upperSizes[0]);
    EXPECT_EQ(Find<QSplitter>("upperSplitter")->sizes()[0], folderWidth);
    // The folder tree took its share of the wider box.
    EXPECT_GT(Find<QWidget>("Dir1")->width(), 225);
}

TEST(PaneSizes, ReadBackWhatWasWrittenAndRefuseADamagedFile) {
    // Negative offsets and the maximized flag must survive the round trip.
    const ui::PaneSizes sizes{10, -20, 900, 700, true, 300, 520};
    EXPECT_EQ(ui::DecodePaneSizes(ui::EncodePaneSizes(sizes)), sizes);
    // Refused in order: an empty text, a window line with three numbers, a zero size, a letter for
    // upper, and a width too large to accept.
    for (const char* damaged : {"", "window 1 2 3\nmaximized 0\nupper 1\nfolders 1\n",
                                "window 1 2 0 5\nmaximized 0\nupper 1\nfolders 1\n",
                                "window 1 2 3 4\nmaximized 0\nupper x\nfolders 1\n",
                                "window 1 2 999999999 4\nmaximized 0\nupper 1\nfolders 1\n"}) {
        EXPECT_FALSE(ui::DecodePaneSizes(damaged)) << damaged;
    }
}

TEST(SyntaxColours, ReadOnLightAndDarkBackgrounds) {
    QPalette light;
    light.setColor(QPalette::Base, QColor(255, 255, 255));
    light.setColor(QPalette::Text, QColor(0, 0, 0));
    QPalette dark;
    dark.setColor(QPalette::Base, QColor(35, 38, 41));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    for (const QPalette& palette : {light, dark}) {
        const QColor base = palette.color(QPalette::Base);
        for (int k = 0; k < ui::kElqTokenKindCount; ++k) {
            const auto kind = static_cast<ui::ElqTokenKind>(k);
            const ui::SyntaxColour colour = ui::SyntaxColourFor(kind, palette);
            // A kind without its own background is measured against Base.
            const QColor behind = colour.background.isValid() ? colour.background : base;
            // 4.5 is the WCAG AA contrast for normal text.
            EXPECT_GE(ui::ContrastRatio(colour.foreground, behind), 4.5)
                << k << " on " << base.name().toStdString();
        }
    }
    // The editor follows a change of theme.
    ui::CodeEditor editor;
    editor.setPalette(dark);
    const QColor keyword =
        editor.highlighter()->TokenFormat(ui::ElqTokenKind::kKeyword).foreground().color();
    // After the dark palette is set, keywords must be drawn light enough to read.
    EXPECT_GT(keyword.lightnessF(), 0.5);
}

TEST_F(WindowTest, APortThatFailsAtStartUpIsToldInTheConsoleNotInABox) {
    // No input is chosen, and Out B is the one output; FailNextOpen(1) aims at it, and the console
    // calls it Out 2.
    ASSERT_TRUE(WritePortChoices(config_ / "", {{}, {"Out B"}}).ok());
    backend_.FailNextOpen(1, kMidiBadDeviceId);
    // The old window goes first and the messages are cleared after it, so only the new start-up is
    // measured.
    window_.reset();
    prompts_.messages.clear();
    OpenWindow();
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_TRUE(ConsoleHas("MIDI Out 2: Out B did not open")) << ConsoleText().toStdString();
    EXPECT_TRUE(window_->statusBar()->currentMessage().contains("Out B did not open"));

    // Chosen from the menu, a port that fails says so in a box as before.
    window_->ToggleOutPort(1);
    backend_.FailNextOpen(1, kMidiBadDeviceId);
    window_->ToggleOutPort(1);
    // Of the two toggles, only the one set up to fail is expected to add a message.
    EXPECT_EQ(prompts_.messages.size(), 1u);
}

}  // namespace
}  // namespace elq::test
