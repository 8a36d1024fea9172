// Alt letters on the push buttons of every window and of the questions: each push button has
// one, and no two controls of a window, nor its menu bar, share one.
#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <map>

#include "ui/events/frm_seq_events.h"
#include "ui/main/controls_dialog.h"
#include "ui/main/window_prompts.h"
#include "ui/pianoroll/frm_piano_roll.h"
#include "window_fixture.h"

namespace elq::test {
namespace {

QChar Mnemonic(const QString& text) {
    const qsizetype at = text.indexOf(u'&');
    return at >= 0 && at + 1 < text.size() ? text[at + 1].toLower() : QChar();
}

// What is wrong with a window's letters: a push button without one, or a letter used twice.
QStringList LetterFaults(QWidget& window) {
    QStringList faults;
    std::map<QChar, QString> owners;
    auto claim = [&](const QString& text) {
        const QChar letter = Mnemonic(text);
        if (letter.isNull()) return;
        const auto [at, added] = owners.emplace(letter, text);
        if (!added) faults << at->second + " and " + text;
    };
    if (auto* main = qobject_cast<QMainWindow*>(&window)) {
        for (QAction* menu : main->menuBar()->actions())
            claim(menu->text());
    }
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->text().isEmpty()) continue;
        if (qobject_cast<QPushButton*>(button) && Mnemonic(button->text()).isNull())
            faults << "no letter: " + button->text();
        claim(button->text());
    }
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->buddy() != nullptr) claim(label->text());
    }
    return faults;
}

TEST_F(WindowTest, EveryWindowGivesItsButtonsTheirOwnAltLetters) {
    EXPECT_THAT(LetterFaults(*window_), ::testing::IsEmpty());
    EXPECT_EQ(Mnemonic(Find<QPushButton>("btnRun")->text()), u'r');
    Find<QMenu>("mnuChainEvents")->actions().at(0)->trigger();
    ASSERT_NE(window_->EventList(1), nullptr);
    EXPECT_THAT(LetterFaults(*window_->EventList(1)), ::testing::IsEmpty());
    Find<QMenu>("mnuChainPianoRoll")->actions().at(0)->trigger();
    ui::frmPianoRoll* roll = window_->PianoRoll(1);
    ASSERT_NE(roll, nullptr);
    EXPECT_THAT(LetterFaults(*roll), ::testing::IsEmpty());
    // Playing swaps the caption; the letter stays where the hand expects it.
    auto* play = roll->findChild<QPushButton*>("btnPlay");
    EXPECT_EQ(Mnemonic(play->text()), u'p');
    ui::ControlsDialog controls(1, {"Pan", 64, 0, 127});
    EXPECT_THAT(LetterFaults(controls), ::testing::IsEmpty());
}

// The unsaved-work question's buttons take Alt+S, Alt+D and Alt+C.
TEST(MessageBoxPromptsTest, SaveQuestionAnswersToItsAltLetters) {
    QWidget parent;
    ui::MessageBoxPrompts prompts(&parent);
    QStringList captions;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        for (QAbstractButton* button : box->buttons())
            captions << button->text();
        QAbstractButton* discard = box->button(QMessageBox::Discard);
        EXPECT_EQ(discard->shortcut(), QKeySequence(Qt::ALT | Qt::Key_D));
        discard->click();
    });
    EXPECT_EQ(prompts.AskSaveDiscardCancel("Save changes?"), SaveAnswer::kDiscard);
    captions.sort();
    EXPECT_EQ(captions, QStringList({"&Cancel", "&Discard", "&Save"}));
}

}  // namespace
}  // namespace elq::test
