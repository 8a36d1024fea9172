// frmElq: the keys of the window beyond its menus: F1 for the help on what has the focus,
// Ctrl+Break to stop a run (also in standby, where Escape belongs to the program), and Find and
// Replace in the editor.
#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>

#include "ui/main/code_editor.h"
#include "ui/main/find_replace_bar.h"
#include "ui/main/focus_help.h"
#include "ui/main/frm_elq.h"
#include "ui/main/help_viewer.h"
#include "ui/main/key_bindings.h"

namespace elq::ui {

namespace {

QAction* KeyAction(QWidget* owner, const char* name, const QList<QKeySequence>& keys) {
    auto* action = new QAction(QString::fromLatin1(name), owner);
    action->setShortcuts(keys);
    owner->addAction(action);
    return action;
}

}  // namespace

void frmElq::CreateKeys() {
    QAction* help = KeyAction(this, "Help", KeysFor(QKeySequence::HelpContents, Qt::Key_F1));
    help->setObjectName(QStringLiteral("actFocusHelp"));
    connect(help, &QAction::triggered, this, &frmElq::ShowFocusHelp);
    QAction* stop = KeyAction(this, "Stop", {QKeySequence(Qt::CTRL | Qt::Key_Pause)});
    connect(stop, &QAction::triggered, this, &frmElq::StopCommand);

    // Finding works in the editor while a run goes (the editor is then read-only to the user);
    // replacing waits for the run's end.
    QAction* find =
        KeyAction(editor_, "&Find...", KeysFor(QKeySequence::Find, Qt::CTRL | Qt::Key_F));
    QAction* replace =
        KeyAction(editor_, "&Replace...", KeysFor(QKeySequence::Replace, Qt::CTRL | Qt::Key_H));
    QAction* next = KeyAction(editor_, "Find &next", KeysFor(QKeySequence::FindNext, Qt::Key_F3));
    QAction* previous = KeyAction(editor_, "Find pre&vious",
                                  KeysFor(QKeySequence::FindPrevious, Qt::SHIFT | Qt::Key_F3));
    for (QAction* action : {find, replace, next, previous})
        action->setShortcutContext(Qt::WindowShortcut);
    connect(find, &QAction::triggered, find_bar_, &FindReplaceBar::ShowFind);
    connect(replace, &QAction::triggered, find_bar_, [this] {
        find_bar_->SetReplaceAllowed(editor_->isEnabled());
        find_bar_->ShowReplace();
    });
    connect(next, &QAction::triggered, find_bar_, &FindReplaceBar::FindNext);
    connect(previous, &QAction::triggered, find_bar_, &FindReplaceBar::FindPrevious);
    editor_->SetExtraActions({find, replace, next, previous});
}

void frmElq::ShowFocusHelp() {
    const QUrl page = FocusHelpUrl(QApplication::focusWidget());
    ShowHelpTopic(kTopicMainWindow);
    Help().ShowPage(page);
}

}  // namespace elq::ui
