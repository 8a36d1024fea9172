#include "playback/playback.h"

#include <algorithm>

#include "base/clock.h"
#include "base/event_pump.h"
#include "base/numbers.h"
#include "chains/chain_store.h"
#include "chains/meta_values.h"
#include "chains/musical_time.h"
#include "midi/midi_sender.h"
#include "midi/short_message.h"
#include "playback/sysex_packet.h"

namespace elq {

namespace {

constexpr int64_t kTimeDisplayIntervalUs = 89'000;  // shown when more than this has passed
constexpr int64_t kWaitStepUs = 1'000;

}  // namespace

Playback::Playback(ChainStore& store, MidiSender& sender, Clock& clock, EventPump& pump)
    : store_(store), sender_(sender), clock_(clock), pump_(pump) {}

// A tempo below 1 (typed into an event, or met while seeking) would divide by zero or run time
// backwards; it plays as 1.
int64_t Playback::TicksToMs(int64_t ticks) const {
    const double perMinute =
        std::max(tempo_, 1.0) * static_cast<double>(EffectiveDivision(store_, chain_));
    return static_cast<int64_t>(RoundHalfEven(static_cast<double>(ticks) / perMinute * 60000.0));
}

int64_t Playback::MsToTicks(int64_t ms) const {
    const double ticks = static_cast<double>(ms) *
                         static_cast<double>(EffectiveDivision(store_, chain_)) / 60000.0 *
                         std::max(tempo_, 1.0);
    return static_cast<int64_t>(RoundHalfEven(ticks));
}

int32_t Playback::CurrentTick() {
    const int64_t elapsedMs = (clock_.NowUs() - reference_us_) / 1000;
    const int64_t tick = reference_tick_ + MsToTicks(elapsedMs);
    return static_cast<int32_t>(std::clamp<int64_t>(tick, INT32_MIN, INT32_MAX));
}

bool Playback::Due() {
    return clock_.NowUs() >= DueUs();
}

void Playback::Start(int chain, PlaybackView& view) {
    if (!ChainStore::IsDataChain(chain) || playing_) return;
    chain_ = chain;
    view_ = &view;
    offset_ms_ = 0;
    playing_ = true;
    tempo_ = kStartTempo;
    sysex_.Reset();
    const int32_t startTick = view.PlaybackStartTick();
    Seek(startTick);
    last_time_shown_us_ = clock_.NowUs() - kTimeDisplayIntervalUs - 1;
    bool allAtTickZero = true;
    while (current_ != kNoPointer && playing_) {
        if (ChainStore::IsEventPointer(current_) && store_.Event(current_).Ticks != 0) {
            allAtTickZero = false;
        }
        WaitUntilDue();
        if (!playing_ || !ChainStore::IsEventPointer(current_)) break;
        if (store_.Event(current_).Ticks >= startTick) Play(store_.Event(current_));
        // Slow sends at tick 0 (long SysEx dumps) must not delay what follows them.
        if (allAtTickZero) reference_us_ = clock_.NowUs();
        view.EventPlayed(current_);
        Advance();
        pump_.ProcessEvents();
        FindPlaceAgain();
    }
    Stop();
}

void Playback::Seek(int32_t startTick) {
    current_ = store_.SeekFrom(chain_, startTick, [this](const ChainEvent& event) {
        if (event.Status == kMetaTempo) tempo_ = ExactTempo(event);
    });
    reference_tick_ = startTick;
    reference_us_ = clock_.NowUs();
    if (ChainStore::IsEventPointer(current_)) {
        offset_ms_ = TicksToMs(int64_t{store_.Event(current_).Ticks} - startTick);
    }
}

void Playback::WaitUntilDue() {
    while (playing_ && ChainStore::IsEventPointer(current_) && !Due()) {
        const int64_t now = clock_.NowUs();
        if (now - last_time_shown_us_ > kTimeDisplayIntervalUs) {
            view_->ShowPlayingTime(CurrentTick());
            last_time_shown_us_ = now;
        }
        view_->ShowPlayingBar(BarPosition(store_, chain_, CurrentTick()).measure);
        pump_.ProcessEvents();
        FindPlaceAgain();
        // Wake at the due time itself when it comes before the next step: never early, and as
        // little late as the system's sleep allows.
        if (playing_ && !Due())
            clock_.SleepUntilUs(std::min(DueUs(), clock_.NowUs() + kWaitStepUs));
    }
}

void Playback::Play(const ChainEvent& event) {
    if (event.Status == kMetaTempo) {
        SetExactTempo(ExactTempo(event));
    } else if (event.Status == kStatusSysEx) {
        const std::string packet = sysex_.Take(event.Text);
        if (!packet.empty()) sender_.SendHexText(packet);
    } else if (event.Status >= 128) {
        sender_.SendShort(ClampedShort(event.Status, event.Data1, event.Data2));
    }
}

void Playback::Advance() {
    current_ = store_.Event(current_).Next;
    store_.Header(chain_).Cursor = current_;
    if (ChainStore::IsEventPointer(current_)) {
        offset_ms_ = TicksToMs(int64_t{store_.Event(current_).Ticks} - reference_tick_);
    }
}

// What the event pump ran may have removed the event that plays next (its record then keeps its
// time, or holds an event of another chain); playback goes on from the first event of the chain
// at or after that time, at the timing it had.
void Playback::FindPlaceAgain() {
    if (!ChainStore::IsEventPointer(current_)) return;
    const ChainEvent& next = store_.Event(current_);
    if (store_.IsLiveEvent(current_) && next.Chain == chain_) return;
    const Pointer found = store_.SeekFrom(chain_, next.Ticks);
    const bool after = ChainStore::IsEventPointer(found) && store_.Event(found).Ticks >= next.Ticks;
    current_ = after ? found : kNoPointer;
    store_.Header(chain_).Cursor = after ? found : chain_;
    if (after) offset_ms_ = TicksToMs(int64_t{store_.Event(current_).Ticks} - reference_tick_);
}

void Playback::SetTempo(int bpm) {
    SetExactTempo(bpm);
}

void Playback::SetExactTempo(double bpm) {
    if (bpm < 1) return;
    while (playing_ && !Due())
        clock_.SleepUntilUs(std::min(DueUs(), clock_.NowUs() + kWaitStepUs));
    tempo_ = bpm;
    if (ChainStore::IsEventPointer(current_)) reference_tick_ = store_.Event(current_).Ticks;
    reference_us_ = clock_.NowUs();
    offset_ms_ = 0;
}

void Playback::Stop() {
    if (!playing_) return;
    playing_ = false;
    sender_.Silence();
    if (view_ != nullptr) view_->PlaybackStopped();
}

}  // namespace elq
