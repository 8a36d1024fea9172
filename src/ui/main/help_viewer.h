// The help window: the project's own Markdown pages (embedded as the resource folder :/docs),
// with links between them, back, forward, the contents and Find. Escape and Ctrl+W close it.
#pragma once

#include <QUrl>
#include <QWidget>

class QAction;
class QTextBrowser;

namespace elq::ui {

class FindReplaceBar;

// Help topics by the numbers the window and the editors use.
constexpr int kTopicMainWindow = 12;
constexpr int kTopicUninstall = 161;
constexpr int kTopicEventList = 186;
constexpr int kTopicPianoRoll = 187;

class HelpViewer : public QWidget {
    Q_OBJECT
  public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // Each shows the window (raised, with the focus) at a page. An unknown topic shows the
    // contents.
    void ShowTopic(int topic);
    void ShowContents();
    void ShowUsingHelp();
    // Any page, also at a place on it ("...#the-console").
    void ShowPage(const QUrl& url);

    // The page of a topic, or of the contents for an unknown topic.
    static QUrl TopicUrl(int topic);
    static QUrl ContentsUrl();
    static QUrl UsingHelpUrl();

    QTextBrowser* browser() const { return browser_; }
    FindReplaceBar* FindBar() const { return find_bar_; }

  private:
    void CreateToolBar();
    void CreateKeys();
    void PageChanged(const QUrl& url);

    QTextBrowser* browser_ = nullptr;
    QAction* back_ = nullptr;
    QAction* forward_ = nullptr;
    FindReplaceBar* find_bar_ = nullptr;
};

}  // namespace elq::ui
