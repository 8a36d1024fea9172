// Finding and replacing text in a document, apart from the bar that asks for it: the editor's
// Find and Replace and the help viewer's Find use these.
#pragma once

#include <QString>
#include <QTextCursor>

class QTextDocument;

namespace elq::ui {

struct SearchQuery {
    QString text;
    bool matchCase = false;
    bool wholeWord = false;
};

// The match after from's selection (or, backward, before it), going round the document's end
// once; a null cursor when the text is nowhere or empty.
QTextCursor FindMatch(const QTextDocument& document, const QTextCursor& from,
                      const SearchQuery& query, bool backward);

// True when cursor's selection is exactly a match of query (what Replace replaces).
bool IsMatch(const QTextDocument& document, const QTextCursor& cursor, const SearchQuery& query);

// Replaces every match by replacement, as one undo step; how many were replaced.
int ReplaceAll(QTextDocument& document, const SearchQuery& query, const QString& replacement);

}  // namespace elq::ui
