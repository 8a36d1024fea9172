#include "ui/pianoroll/piano_roll_logic.h"

#include <algorithm>
#include <climits>

#include "base/numbers.h"
#include "chains/chain_history.h"
#include "chains/chain_store.h"

namespace elq::pianoroll {

namespace {

constexpr int kStartLowestPitch = 36;
constexpr int64_t kMaxTicksOffset = INT32_MAX / 2;  // far beyond any chain, safe from overflow

}  // namespace

PianoRollLogic::PianoRollLogic(ChainStore& store, MidiSender& sender, ChainHistory& history)
    : store_(store),
      history_(history),
      layout_(store, view_),
      editor_(store, sender, history, view_, layout_, dirty_) {}

void PianoRollLogic::Load() {
    loaded_ = true;
    view_.nTicksOffset = 0;
    view_.nTimeScale = kBaseTimeScale;
    // A division below 1 (a damaged file) would make every scroll step zero ticks.
    scroll_time_scale_ = std::max<int>(1, store_.Header(view_.chain).Division);
    view_.LowestPitch = kStartLowestPitch;
    scroll_.pitchValue = kLastScrollPitch - kStartLowestPitch;
    editor_.State() = EditState{};
    SetLargeScrollChange();
    scroll_.timeValue = 0;
}

void PianoRollLogic::Activate(int chain) {
    view_.chain = chain;
    if (!loaded_) Load();
    // The maximum reaches two grid widths, the chain's last event and the current position,
    // whichever lies furthest.
    const int64_t last =
        ChainStore::IsDataChain(chain) && ChainStore::IsEventPointer(store_.Last(chain))
            ? store_.Event(store_.Last(chain)).Ticks
            : 0;
    const int64_t maximum = std::max<int64_t>(
        {TwoGridWidths(), last / scroll_time_scale_, view_.nTicksOffset / scroll_time_scale_});
    scroll_.timeMaximum = static_cast<int>(std::min<int64_t>(maximum, INT_MAX));
    scroll_.timeValue = static_cast<int>(
        RoundHalfEven(static_cast<double>(view_.nTicksOffset) / scroll_time_scale_));
    FillNotes();
}

int PianoRollLogic::TwoGridWidths() const {
    return static_cast<int>(DivideRounded(
        2.0 * kGridWidth, static_cast<double>(view_.nTimeScale) * scroll_time_scale_));
}

void PianoRollLogic::SetLargeScrollChange() {
    const int64_t page =
        DivideRounded(kGridWidth, static_cast<double>(view_.nTimeScale) * scroll_time_scale_);
    scroll_.timePageStep = static_cast<int>(std::max<int64_t>(1, page));
}

void PianoRollLogic::ScrollPitchTo(int value) {
    scroll_.pitchValue = std::clamp(value, 0, kLastScrollPitch);
    view_.LowestPitch = kLastScrollPitch - scroll_.pitchValue;
    FillNotes();
}

void PianoRollLogic::SetTicksOffset(int64_t value) {
    view_.nTicksOffset = static_cast<int32_t>(std::clamp<int64_t>(value, 0, kMaxTicksOffset));
}

void PianoRollLogic::ScrollTimeTo(int value) {
    const int largest = static_cast<int>(kMaxTicksOffset / scroll_time_scale_);
    scroll_.timeValue = std::clamp(value, 0, largest);
    if (scroll_.timeValue >= scroll_.timeMaximum) {
        scroll_.timeMaximum = std::min(scroll_.timeValue + TwoGridWidths(), largest);
    }
    SetTicksOffset(int64_t{scroll_.timeValue} * scroll_time_scale_);
    FillNotes();
}

bool PianoRollLogic::Larger() {
    if (view_.playing) return false;
    view_.nTimeScale = std::min(view_.nTimeScale * 2, kBaseTimeScale * 2);
    SetLargeScrollChange();
    FillNotes();
    return true;
}

bool PianoRollLogic::Smaller() {
    if (view_.playing) return false;
    view_.nTimeScale = std::max(view_.nTimeScale / 2, kBaseTimeScale / 2);
    SetLargeScrollChange();
    FillNotes();
    return true;
}

bool PianoRollLogic::ZoomAround(double x, bool larger) {
    if (view_.playing) return false;
    const int before = view_.nTimeScale;
    const int64_t pointed = TickAtX(view_, x);
    if (larger ? !Larger() : !Smaller()) return false;
    if (view_.nTimeScale == before) return false;
    const double wanted = static_cast<double>(pointed) - x / view_.nTimeScale;
    const int value =
        static_cast<int>(std::clamp<int64_t>(Rounded(wanted / scroll_time_scale_), 0, INT_MAX));
    scroll_.timeMaximum = std::max(scroll_.timeMaximum, value);
    ScrollTimeTo(value);
    return true;
}

// The main window sets the selection at start-up, before the roll was ever shown: nothing to
// draw then.
void PianoRollLogic::SelectTrack(int track) {
    view_.SelectedTrack = track;
    if (loaded_) FillNotes();
}

void PianoRollLogic::SelectChannel(int channel) {
    view_.SelectedChannel = channel;
    if (loaded_) FillNotes();
}

void PianoRollLogic::SetPlaying(bool playing) {
    view_.playing = playing;
    stop_asked_ = false;
}

void PianoRollLogic::FillNotes() {
    layout_.FillNotes();
    dirty_.AddAll();
}

void PianoRollLogic::DisplayTime(int64_t ticks) {
    editor_.Fields().time = BarText(store_, view_, ticks);
}

void PianoRollLogic::PlaybackStarting() {
    MouseFields& f = editor_.Fields();
    f.time.clear();
    f.pitch.clear();
    f.velocity.clear();
}

bool PianoRollLogic::Undo() {
    if (view_.playing || editor_.State().MouseIsDown) return false;
    if (!history_.Undo(store_, view_.chain)) return false;
    FillNotes();
    return true;
}

bool PianoRollLogic::Redo() {
    if (view_.playing || editor_.State().MouseIsDown) return false;
    if (!history_.Redo(store_, view_.chain)) return false;
    FillNotes();
    return true;
}

}  // namespace elq::pianoroll
