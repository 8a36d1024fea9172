// The note labels and beat markers of the piano roll: where every visible note, marker and beat
// line lies on the grid and in which colour, rebuilt by FillNotes. A note label is an index, not
// a widget; the note-on and note-off it shows carry that index in their Scratch field.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "chains/chain_event.h"
#include "ui/pianoroll/roll_geometry.h"

namespace elq {
class ChainStore;
}

namespace elq::pianoroll {

struct NoteLabel {
    int left = 0;  // twips from the grid's left edge; negative for a note begun before it
    int top = 0;
    int width = kMinLabelWidth;
    Pointer tag = kNoPointer;  // the note-on shown
    uint32_t colour = kSelectedNoteColour;
};

struct BeatMarker {
    int32_t ticks = 0;
    std::string caption;  // "3:02"
    int left = 0;         // twips from the grid's left edge, so that the caption is centred
    int width = 0;
    bool visible = false;
};

// The width in twips of a marker caption as the window's font draws it.
using TextWidth = std::function<int(const std::string&)>;

class NoteLayout {
  public:
    NoteLayout(ChainStore& store, const RollView& view);

    void SetTextWidth(TextWidth width) { text_width_ = std::move(width); }

    // Places the notes of the view's chain, selected ones first, then the beat markers.
    void FillNotes();
    // Places one label for the note-on at p when its key lies in the grid's rows.
    void DisplayNote(Pointer p);
    // Playback's colouring of a note that starts or ends sounding: the number of the label
    // that changed, or 0.
    int LightNote(Pointer p);

    int nNotesCount() const { return static_cast<int>(labels_.size()); }
    int LoadedNoteLabels() const { return loaded_note_labels_; }
    // Label k for k = 1..nNotesCount.
    NoteLabel& Label(int k) { return labels_[static_cast<size_t>(k - 1)]; }
    const NoteLabel& Label(int k) const { return labels_[static_cast<size_t>(k - 1)]; }
    const std::vector<NoteLabel>& Labels() const { return labels_; }
    bool IsShown(int k) const { return k >= 1 && k <= nNotesCount(); }
    // The label under a grid position; selected notes lie above the others. 0 for none.
    int LabelAt(double x, double y) const;
    bool IsSelected(Pointer p) const;

    int MarkerCount() const { return static_cast<int>(markers_.size()); }
    const std::vector<BeatMarker>& Markers() const { return markers_; }
    // x of every dotted beat line, in twips from the grid's left edge.
    const std::vector<int>& BeatLines() const { return beat_lines_; }

  private:
    bool InView(Pointer p) const;
    void PlaceNotes(bool selected);
    void PlaceMarkers();

    ChainStore& store_;
    const RollView& view_;
    TextWidth text_width_;
    std::vector<NoteLabel> labels_;
    int loaded_note_labels_ = 0;
    std::vector<BeatMarker> markers_;
    std::vector<int> beat_lines_;
};

}  // namespace elq::pianoroll
