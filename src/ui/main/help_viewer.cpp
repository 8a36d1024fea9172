/*
 * A top-level help window that shows pages compiled in as Qt resources under qrc:/docs/. The Show
 * methods turn a topic, the contents or the using-help page into a URL, load it unless it is
 * already the source, and bring the window forward. The browser's sourceChanged then runs
 * PageChanged, which anchors the headings, shades the code, scrolls to the fragment and titles the
 * window. Back and Forward follow the browser's history, and a find bar below the page searches it
 * but cannot replace.
 */
#include "ui/main/help_viewer.h"

#include <QAction>
#include <QKeySequence>
#include <QStyle>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QToolBar>
#include <QVBoxLayout>

#include "ui/main/find_replace_bar.h"
#include "ui/main/help_page.h"
#include "ui/main/key_bindings.h"

// The pages are compiled into the window library; a static library needs the resource named.
static void InitHelpPages() {
    // Q_INIT_RESOURCE cannot be used inside a namespace, so it stands in this global function,
    // which the constructor calls before any page is loaded.
    Q_INIT_RESOURCE(help_pages);
}

namespace elq::ui {

namespace {

constexpr int kWidth = 760;
constexpr int kHeight = 620;
constexpr int kPageMargin = 12;
constexpr const char* kTitle = "Elqworks Help";

// Page("help/contents.md") gives qrc:/docs/help/contents.md.
QUrl Page(const char* path) {
    return QUrl(QStringLiteral("qrc:/docs/") + QString::fromLatin1(path));
}

}  // namespace

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
    InitHelpPages();
    setObjectName("frmHelp");
    setWindowTitle(kTitle);
    resize(kWidth, kHeight);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName("helpBrowser");
    // Links to outside addresses open in the system's browser instead of in this view.
    browser_->setOpenExternalLinks(true);
    browser_->document()->setDocumentMargin(kPageMargin);
    // CreateToolBar points its actions at browser_, so it must run after browser_ is made.
    CreateToolBar();
    find_bar_ = new FindReplaceBar(this);
    // The help text is read-only: the bar finds, and a match only moves the browser's cursor.
    find_bar_->SetReplaceAllowed(false);
    find_bar_->SetTarget(
        browser_->document(), [this] { return browser_->textCursor(); },
        [this](const QTextCursor& match) { browser_->setTextCursor(match); });
    connect(find_bar_, &FindReplaceBar::closed, browser_, [this] { browser_->setFocus(); });
    // CreateKeys connects to find_bar_, so it must come after the bar is made.
    CreateKeys();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The tool bar has no member; it is found as this window's child, so it must already exist.
    layout->addWidget(findChild<QToolBar*>());
    layout->addWidget(browser_);
    layout->addWidget(find_bar_);
    connect(browser_, &QTextBrowser::sourceChanged, this, &HelpViewer::PageChanged);
    // Back and Forward are enabled only while the history has a step that way; both start disabled
    // in CreateToolBar.
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);
}

void HelpViewer::CreateToolBar() {
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    back_ = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), "Back", browser_,
                           &QTextBrowser::backward);
    back_->setObjectName("helpBack");
    back_->setShortcut(QKeySequence::Back);
    forward_ = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), "Forward", browser_,
                              &QTextBrowser::forward);
    forward_->setObjectName("helpForward");
    forward_->setShortcut(QKeySequence::Forward);
    QAction* home = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), "Contents", this,
                                   &HelpViewer::ShowContents);
    home->setObjectName("helpContents");
    home->setShortcut(Qt::ALT | Qt::Key_Home);
    back_->setEnabled(false);
    forward_->setEnabled(false);
    // The zoom keys have no button; their actions are added to the window, so the shortcuts work
    // while the window is active.
    auto* zoomIn = new QAction(this);
    zoomIn->setShortcut(QKeySequence::ZoomIn);
    connect(zoomIn, &QAction::triggered, browser_, [this] { browser_->zoomIn(); });
    auto* zoomOut = new QAction(this);
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    connect(zoomOut, &QAction::triggered, browser_, [this] { browser_->zoomOut(); });
    addActions({zoomIn, zoomOut});
}

void HelpViewer::CreateKeys() {
    auto* find = new QAction(this);
    find->setShortcuts(KeysFor(QKeySequence::Find, Qt::CTRL | Qt::Key_F));
    connect(find, &QAction::triggered, find_bar_, &FindReplaceBar::ShowFind);
    auto* next = new QAction(this);
    next->setShortcuts(KeysFor(QKeySequence::FindNext, Qt::Key_F3));
    connect(next, &QAction::triggered, find_bar_, &FindReplaceBar::FindNext);
    auto* previous = new QAction(this);
    previous->setShortcuts(KeysFor(QKeySequence::FindPrevious, Qt::SHIFT | Qt::Key_F3));
    connect(previous, &QAction::triggered, find_bar_, &FindReplaceBar::FindPrevious);
    auto* close = new QAction(this);
    QList<QKeySequence> closeKeys = KeysFor(QKeySequence::Close, Qt::CTRL | Qt::Key_W);
    // Escape closes the window as well as the platform's Close key or Ctrl+W.
    closeKeys << QKeySequence(QKeySequence::Cancel);
    close->setShortcuts(closeKeys);
    connect(close, &QAction::triggered, this, &QWidget::close);
    addActions({find, next, previous, close});
}

// Topic numbers with no page of their own fall back to the contents page.
QUrl HelpViewer::TopicUrl(int topic) {
    switch (topic) {
        case kTopicMainWindow:
            return Page("help/main_window.md");
        case kTopicUninstall:
            return Page("help/uninstall.md");
        case kTopicEventList:
            return Page("help/event_list.md");
        case kTopicPianoRoll:
            return Page("help/piano_roll.md");
        default:
            return ContentsUrl();
    }
}

QUrl HelpViewer::ContentsUrl() {
    return Page("help/contents.md");
}

QUrl HelpViewer::UsingHelpUrl() {
    return Page("help/using_help.md");
}

void HelpViewer::ShowTopic(int topic) {
    ShowPage(TopicUrl(topic));
}

void HelpViewer::ShowContents() {
    ShowPage(ContentsUrl());
}

void HelpViewer::ShowUsingHelp() {
    ShowPage(UsingHelpUrl());
}

void HelpViewer::ShowPage(const QUrl& url) {
    // A page that is already the source is not loaded again; the window is still brought forward.
    if (browser_->source() != url) browser_->setSource(url);
    show();
    raise();
    activateWindow();
    browser_->setFocus();
}

// Headings get the anchor names that links use ("#standby-mode-and-event-sections"); then the
// view goes to the link's place on the page.
void HelpViewer::PageChanged(const QUrl& url) {
    AddHeadingAnchors(*browser_->document());
    ShadeCodeBlocks(*browser_->document(), browser_->palette().color(QPalette::AlternateBase));
    // The scroll needs AddHeadingAnchors to have run first, since scrollToAnchor finds only names
    // already set in the document.
    if (url.hasFragment()) browser_->scrollToAnchor(url.fragment());
    const QString heading = FirstHeading(*browser_->document());
    // A page whose first heading is H gets the title "Elqworks Help - H"; a page with no heading
    // keeps kTitle.
    setWindowTitle(heading.isEmpty() ? QString(kTitle) : QString(kTitle) + " - " + heading);
}

}  // namespace elq::ui
