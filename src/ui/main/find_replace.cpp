/*
 * Finds and replaces plain text in a QTextDocument with case and whole-word options. FindMatch
 * steps from a cursor's selection and wraps once round the document's end. IsMatch tells whether a
 * selection is exactly a match, so a single Replace acts only on a real match. ReplaceAll walks
 * the document from its start and replaces every match inside one edit block. All three treat an
 * empty query as finding nothing.
 */
#include "ui/main/find_replace.h"

#include <QTextDocument>

namespace elq::ui {

namespace {

// Turns the query's two options and the direction into QTextDocument find flags; with none set the
// search is forward and ignores case.
QTextDocument::FindFlags Flags(const SearchQuery& query, bool backward) {
    QTextDocument::FindFlags flags;
    if (query.matchCase) flags |= QTextDocument::FindCaseSensitively;
    if (query.wholeWord) flags |= QTextDocument::FindWholeWords;
    if (backward) flags |= QTextDocument::FindBackward;
    return flags;
}

}  // namespace

QTextCursor FindMatch(const QTextDocument& document, const QTextCursor& from,
                      const SearchQuery& query, bool backward) {
    // An empty text would match everywhere, so it yields a null cursor at once.
    if (query.text.isEmpty()) return {};
    const QTextDocument::FindFlags flags = Flags(query, backward);
    // Forward from the selection's end, backward from its start, so the current match is
    // passed over.
    QTextCursor start(const_cast<QTextDocument*>(&document));
    start.setPosition(backward ? from.selectionStart() : from.selectionEnd());
    QTextCursor found = document.find(query.text, start, flags);
    if (!found.isNull()) return found;
    // Nothing lies beyond the start point, so the search begins again from the far end. When the
    // only match is the current selection, the wrap finds that same selection again rather than
    // returning null.
    QTextCursor round(const_cast<QTextDocument*>(&document));
    round.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
    return document.find(query.text, round, flags);
}

bool IsMatch(const QTextDocument& document, const QTextCursor& cursor, const SearchQuery& query) {
    // Example: the selection covers positions 4 to 7 holding "cat". A search from 4 that finds 4
    // to 7 gives true. With whole word on and "cats" in the text, the search skips 4 and lands
    // later or nowhere, so the result is false.
    if (query.text.isEmpty() || !cursor.hasSelection()) return false;
    const QTextCursor again =
        document.find(query.text, cursor.selectionStart(), Flags(query, false));
    return !again.isNull() && again.selectionStart() == cursor.selectionStart() &&
           again.selectionEnd() == cursor.selectionEnd();
}

int ReplaceAll(QTextDocument& document, const SearchQuery& query, const QString& replacement) {
    if (query.text.isEmpty()) return 0;
    const QTextDocument::FindFlags flags = Flags(query, false);
    QTextCursor step(&document);
    // The edit block on its own cursor groups every insertText below into one undo step.
    step.beginEditBlock();
    int count = 0;
    // Each search starts at the end of the last replacement, so a replacement that contains the
    // search text is not replaced again.
    int position = 0;
    for (QTextCursor found = document.find(query.text, position, flags); !found.isNull();
         found = document.find(query.text, position, flags)) {
        found.insertText(replacement);
        position = found.position();  // after the replacement, which is never searched again
        ++count;
    }
    step.endEditBlock();
    return count;
}

}  // namespace elq::ui
