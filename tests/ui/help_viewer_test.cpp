// The help window: topics reach their pages, every link of every page leads somewhere, and
// back and forward retrace the way. The About box names the versions.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <functional>

#include "midi/midi_library_versions.h"
#include "ui/main/about_box.h"
#include "ui/main/find_replace_bar.h"
#include "ui/main/focus_help.h"
#include "ui/main/help_page.h"
#include "ui/main/help_viewer.h"

namespace elq::ui {
namespace {

// position is one past the fragment's start, so a cursor set there sits inside the link text and a
// click at it hits the link.
struct Link {
    QString href;
    int position = 0;  // inside the link's text
};

// Walks every fragment of every block and keeps those with an anchor format and a non-empty href;
// named targets without an href are left out. A link split into several fragments gives one entry
// per fragment.
std::vector<Link> Links(const QTextDocument& document) {
    std::vector<Link> links;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isAnchor() && !fragment.charFormat().anchorHref().isEmpty())
                links.push_back({fragment.charFormat().anchorHref(), fragment.position() + 1});
        }
    }
    return links;
}

// Collects the names that in-page fragments such as "#name" can point at; one fragment may carry
// several.
QSet<QString> AnchorNames(const QTextDocument& document) {
    QSet<QString> names;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            for (const QString& name : it.fragment().charFormat().anchorNames())
                names.insert(name);
        }
    }
    return names;
}

class HelpViewerTest : public ::testing::Test {
  protected:
    QTextBrowser& browser() { return *viewer.browser(); }
    QString heading() { return FirstHeading(*browser().document()); }
    QAction* action(const char* name) { return viewer.findChild<QAction*>(name); }
    HelpViewer viewer;
};

TEST_F(HelpViewerTest, TopicsAndCommandsShowTheirPages) {
    // Topic 999 has no page of its own and ends on a page headed "Elqworks Help", like the
    // contents. The window title checked after the loop follows the last page shown.
    const std::vector<std::pair<std::function<void()>, QString>> cases = {
        {[&] { viewer.ShowTopic(kTopicMainWindow); }, "The main window"},
        {[&] { viewer.ShowTopic(kTopicUninstall); }, "Uninstall"},
        {[&] { viewer.ShowTopic(kTopicEventList); }, "The event list"},
        {[&] { viewer.ShowTopic(kTopicPianoRoll); }, "The piano roll"},
        {[&] { viewer.ShowTopic(999); }, "Elqworks Help"},
        {[&] { viewer.ShowUsingHelp(); }, "Using Help"},
        {[&] { viewer.ShowContents(); }, "Elqworks Help"},
    };
    for (const auto& [show, expected] : cases) {
        show();
        EXPECT_TRUE(viewer.isVisible());
        EXPECT_EQ(heading(), expected) << browser().source().toString().toStdString();
    }
    EXPECT_EQ(viewer.windowTitle(), "Elqworks Help - Elqworks Help");
}

// A depth-first crawl from the contents page, with pages as the stack. seen holds full URL strings
// including the fragment, so one file reached through two fragments is loaded twice. Only qrc
// links are followed, and each must name a file present in the resources.
TEST_F(HelpViewerTest, EveryLinkOfEveryPageLeadsToAPageAndPlace) {
    std::vector<QUrl> pages = {HelpViewer::ContentsUrl()};
    QSet<QString> seen;
    int checked = 0;
    while (!pages.empty()) {
        const QUrl page = pages.back();
        pages.pop_back();
        if (seen.contains(page.toString())) continue;
        seen.insert(page.toString());
        browser().setSource(page);
        ASSERT_FALSE(heading().isEmpty()) << page.toString().toStdString();
        const QTextDocument& document = *browser().document();
        const QSet<QString> anchors = AnchorNames(document);
        for (const Link& link : Links(document)) {
            const QUrl target = page.resolved(QUrl(link.href));
            if (target.scheme() != "qrc") continue;
            const QString where = page.toString() + " -> " + link.href;
            const QUrl file = target.adjusted(QUrl::RemoveFragment);
            ASSERT_TRUE(QFile::exists(":" + file.path())) << where.toStdString();
            // A fragment into the same page must name an anchor found there; fragments into other
            // pages are not checked here.
            if (file == page.adjusted(QUrl::RemoveFragment) && target.hasFragment()) {
                EXPECT_TRUE(anchors.contains(target.fragment())) << where.toStdString();
            }
            if (file != page.adjusted(QUrl::RemoveFragment)) pages.push_back(target);
            ++checked;
        }
    }
    EXPECT_TRUE(seen.contains(HelpViewer::TopicUrl(kTopicPianoRoll).toString()));
    // Reaching the piano roll page and more than 20 links shows that the crawl went beyond the
    // contents page.
    EXPECT_GT(checked, 20);
}

TEST_F(HelpViewerTest, LinkToAHeadingOfAnotherPageScrollsThere) {
    // A height of 400 pixels keeps the page taller than the view, so a scroll value above 0 shows
    // the jump to the heading.
    viewer.resize(700, 400);
    viewer.ShowTopic(kTopicMainWindow);
    // Resolved against the page shown, then scrolled to the heading whose anchor is the-console.
    browser().setSource(QUrl("../language.md#the-console"));
    EXPECT_EQ(heading(), "The ELQ language");
    EXPECT_GT(browser().verticalScrollBar()->value(), 0);
}

TEST_F(HelpViewerTest, ClickedLinksAreRetracedByBackAndForward) {
    viewer.resize(700, 500);
    viewer.ShowContents();
    // The click needs the viewport laid out and on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    EXPECT_FALSE(action("helpBack")->isEnabled());

    const std::vector<Link> links = Links(*browser().document());
    const auto link = std::find_if(links.begin(), links.end(),
                                   [](const Link& l) { return l.href == "uninstall.md"; });
    ASSERT_NE(link, links.end());
    QTextCursor cursor(browser().document());
    cursor.setPosition(link->position);
    browser().ensureCursorVisible();
    // Clicks the middle of the caret rectangle at a position inside the link text.
    QTest::mouseClick(browser().viewport(), Qt::LeftButton, {},
                      browser().cursorRect(cursor).center());
    EXPECT_EQ(heading(), "Uninstall");
    EXPECT_TRUE(action("helpBack")->isEnabled());

    action("helpBack")->trigger();
    EXPECT_EQ(heading(), "Elqworks Help");
    EXPECT_TRUE(action("helpForward")->isEnabled());
    action("helpForward")->trigger();
    EXPECT_EQ(heading(), "Uninstall");
    // ShowTopic enters the history too, so Back after Contents returns to the piano roll.
    viewer.ShowTopic(kTopicPianoRoll);
    action("helpContents")->trigger();
    EXPECT_EQ(heading(), "Elqworks Help");
    action("helpBack")->trigger();
    EXPECT_EQ(heading(), "The piano roll");
}

TEST(HeadingAnchor, FollowsTheLinksOfThePages) {
    // Lowercased, commas dropped, spaces turned to hyphens and existing hyphens kept: "Lines,
    // words and quoting" gives "lines-words-and-quoting".
    EXPECT_EQ(HeadingAnchor("Lines, words and quoting"), "lines-words-and-quoting");
    EXPECT_EQ(HeadingAnchor("Functions of LET"), "functions-of-let");
    EXPECT_EQ(HeadingAnchor("Run-time errors"), "run-time-errors");
}

TEST(AboutBox, NamesTheProductAndTheVersionsOfTheBuild) {
    const QString text = AboutText();
    for (const QString& part : {QString("Elqworks"), QString(ELQ_VERSION), QString(QT_VERSION_STR),
                                QString::fromStdString(MidiLibraryVersions())}) {
        EXPECT_TRUE(text.contains(part)) << part.toStdString();
    }
    // An empty version text would pass the contains check above, since every string contains the
    // empty string.
    EXPECT_FALSE(MidiLibraryVersions().empty());
}

}  // namespace
}  // namespace elq::ui

namespace elq::ui {
namespace {

TEST_F(HelpViewerTest, FocusHelpPlacesExistAndTheKeysFindAndClose) {
    // Each object name maps to a help URL whose fragment must be an anchor on the page it opens;
    // with no widget, the URL has no fragment.
    for (const char* part : {"Editor", "Dialog", "Frame1", "ControlValue3", "findBar"}) {
        QWidget widget;
        widget.setObjectName(part);
        const QUrl url = FocusHelpUrl(&widget);
        viewer.ShowPage(url);
        EXPECT_TRUE(AnchorNames(*browser().document()).contains(url.fragment())) << part;
    }
    EXPECT_FALSE(FocusHelpUrl(nullptr).hasFragment());

    viewer.ShowTopic(kTopicMainWindow);
    // Ctrl+F and Escape reach the viewer only once it is the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
    QTest::keyClick(&browser(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(viewer.FindBar()->isVisible());
    QTest::keyClicks(viewer.FindBar()->FindField(), "Silence");
    QTest::keyClick(viewer.FindBar()->FindField(), Qt::Key_Return);
    EXPECT_EQ(browser().textCursor().selectedText(), "Silence");
    // Escape closes the find bar first, then the window; Ctrl+W closes it too.
    QTest::keyClick(viewer.FindBar()->FindField(), Qt::Key_Escape);
    EXPECT_FALSE(viewer.FindBar()->isVisible());
    EXPECT_TRUE(viewer.isVisible());
    QTest::keyClick(&browser(), Qt::Key_Escape);
    EXPECT_FALSE(viewer.isVisible());
    viewer.ShowContents();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
    // After ShowContents reopens it, Ctrl+W closes it again.
    QTest::keyClick(&browser(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(viewer.isVisible());
}

}  // namespace
}  // namespace elq::ui
