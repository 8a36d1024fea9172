/*
 * Works out where the piano roll draws each note, beat line and beat caption, all from the chain
 * store and the view's scroll, zoom and selected channel and track. FillNotes clears the labels
 * and places, in two passes, first the notes of the selected channel and track and then the rest,
 * so that LabelAt's first-match scan finds a selected note before one it covers. Each placed
 * note's note-on and note-off get the label's 1-based number in Scratch; LightNote reads it back
 * during playback and checks it still matches before recolouring. PlaceMarkers then steps through
 * beats from each time signature's start and hides captions that would crowd the last shown one.
 */
#include "ui/pianoroll/note_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chains/chain_store.h"
#include "chains/musical_time.h"

namespace elq::pianoroll {

namespace {

constexpr int kMarkerGap = 100;           // twips between two shown marker captions
constexpr double kMinBeatGap = 90;        // twips between two beat lines at least
constexpr int kCaptionCharWidth = 90;     // a guess until the window tells the font's widths
constexpr size_t kBarTextTickDigits = 5;  // ":0000" dropped from the bar text of a beat

// t, or the start of the next time signature when t passes it.
int64_t NextBeatLine(SegmentWalk& grid, int64_t t) {
    // When t reaches a time signature's start, the beat is moved onto that start and the walk
    // skips every segment beginning at or before it.
    if (!grid.HasNext() || t < grid.NextTicks()) return t;
    t = grid.NextTicks();
    while (grid.HasNext() && grid.NextTicks() <= t)
        grid.Advance();
    return t;
}

}  // namespace

NoteLayout::NoteLayout(ChainStore& store, const RollView& view)
    : store_(store), view_(view), text_width_([](const std::string& text) {
          return static_cast<int>(text.size()) * kCaptionCharWidth;
      }) {}

bool NoteLayout::IsSelected(Pointer p) const {
    const ChainEvent& e = store_.Event(p);
    return e.Status % 16 == view_.SelectedChannel && e.Track == view_.SelectedTrack;
}

bool NoteLayout::InView(Pointer p) const {
    const ChainEvent& e = store_.Event(p);
    // Only a note-on with a valid partner is shown, and only if it starts before the grid's end
    // and ends after the scroll offset, so a note begun left of the grid still shows.
    if (!store_.IsNoteOn(p) || e.Partner <= 0 || !store_.IsValidPointer(e.Partner)) return false;
    return e.Ticks < GridEndTick(view_) && store_.Event(e.Partner).Ticks > view_.nTicksOffset;
}

void NoteLayout::FillNotes() {
    labels_.clear();
    // Notes are placed only for data chains; beat markers are placed for every chain.
    if (ChainStore::IsDataChain(view_.chain)) {
        PlaceNotes(true);
        PlaceNotes(false);
    }
    PlaceMarkers();
}

void NoteLayout::PlaceNotes(bool selected) {
    for (Pointer p = store_.First(view_.chain); ChainStore::IsEventPointer(p);
         p = store_.Event(p).Next) {
        if (InView(p) && IsSelected(p) == selected) DisplayNote(p);
    }
}

void NoteLayout::DisplayNote(Pointer p) {
    ChainEvent& on = store_.Event(p);
    const int key = on.Data1;
    // Keys from LowestPitch to LowestPitch + PitchLines, both included, are shown.
    if (key > view_.LowestPitch + PitchLines(view_) || key < view_.LowestPitch) return;
    NoteLabel label;
    label.top = LabelTop(view_, key);
    label.left = static_cast<int>(XOfTick(view_, on.Ticks));
    // During playback a note starting at or left of the grid's edge is drawn in the strong colour
    // too.
    const bool strong = IsSelected(p) || (view_.playing && label.left <= 0);
    label.colour = strong ? kSelectedNoteColour : kOtherNoteColour;
    // A note's width follows its length in ticks times the zoom, but is never below
    // kMinLabelWidth.
    const int64_t length = std::abs(int64_t{store_.Event(on.Partner).Ticks} - on.Ticks);
    label.width = static_cast<int>(std::max<int64_t>(
        std::llround(static_cast<double>(length) * view_.nTimeScale), kMinLabelWidth));
    label.tag = p;
    labels_.push_back(label);
    // A high-water mark over all fills, since FillNotes never resets it.
    loaded_note_labels_ = std::max(loaded_note_labels_, nNotesCount());
    on.Scratch = nNotesCount();
    store_.Event(on.Partner).Scratch = nNotesCount();
}

int NoteLayout::LightNote(Pointer p) {
    if (!store_.IsLiveEvent(p)) return 0;
    const ChainEvent& e = store_.Event(p);
    const bool on = store_.IsNoteOn(p);
    if (!on && !store_.IsNoteOff(p)) return 0;
    const Pointer noteOn = on ? p : e.Partner;
    const int k = e.Scratch;
    // Scratch can still hold a number from an earlier fill, so the label must still show this
    // note-on.
    if (!IsShown(k) || Label(k).tag != noteOn) return 0;
    const bool selected = IsSelected(noteOn);
    if (on) {
        Label(k).colour = selected ? kSoundingSelectedColour : kSoundingOtherColour;
    } else {
        Label(k).colour = selected ? kSelectedNoteColour : kOtherNoteColour;
    }
    return k;
}

int NoteLayout::LabelAt(double x, double y) const {
    const int height = LabelHeight(view_);
    // The first matching label wins.
    for (int k = 1; k <= nNotesCount(); ++k) {
        const NoteLabel& l = Label(k);
        if (x >= l.left && x < l.left + l.width && y >= l.top && y < l.top + height) return k;
    }
    return 0;
}

void NoteLayout::PlaceMarkers() {
    markers_.clear();
    beat_lines_.clear();
    // Zoomed far out, beat lines come every second, fourth ... beat so as not to blacken the grid.
    int64_t step = EffectiveDivision(store_, view_.chain);
    // Example: a 480-tick beat at a scale of 0.1 twips per tick is 48 twips, so the step doubles
    // to 960 ticks, 96 twips.
    while (static_cast<double>(step) * view_.nTimeScale < kMinBeatGap)
        step *= 2;
    const double end = GridEndTick(view_);
    int lastShownLeft = 0;
    bool anyShown = false;
    // Beats count from the start of each time signature, which starts a bar wherever it lies.
    SegmentWalk grid(store_, view_.chain);
    while (grid.HasNext() && grid.NextTicks() <= view_.nTicksOffset)
        grid.Advance();
    // The first beat at or before the scroll offset, counted from the current segment's start: a
    // start of 0, offset 1000 and step 480 give 960.
    const int64_t first = grid.Start() + (view_.nTicksOffset - grid.Start()) / step * step;
    for (int64_t t = first; t < end; t = NextBeatLine(grid, t + step)) {
        // Beat lines are drawn only right of the offset, while a caption is placed at the offset
        // itself as well.
        if (t > view_.nTicksOffset) beat_lines_.push_back(static_cast<int>(XOfTick(view_, t)));
        if (t < view_.nTicksOffset) continue;
        BeatMarker marker;
        marker.ticks = static_cast<int32_t>(t);
        const std::string bar = BarText(store_, view_, t);
        marker.caption = bar.substr(0, bar.size() - std::min(bar.size(), kBarTextTickDigits));
        marker.width = text_width_(marker.caption);
        marker.left = static_cast<int>(XOfTick(view_, t)) - marker.width / 2;
        // A caption is shown only when it starts more than its own width plus kMarkerGap right of
        // the last shown one.
        marker.visible = !anyShown || marker.left > lastShownLeft + marker.width + kMarkerGap;
        if (marker.visible) {
            lastShownLeft = marker.left;
            anyShown = true;
        }
        markers_.push_back(std::move(marker));
    }
}

}  // namespace elq::pianoroll
