// Plays a chain on the current MIDI output in real time, following its tempo events.
// Start runs on the main thread until playback ends, handing control to the event pump while it
// waits, so that Stop (from a button, a closing window, ...) can end it.
#pragma once

#include <cstdint>

#include "base/numbers.h"
#include "chains/chain_event.h"
#include "playback/sysex_packet.h"

namespace elq {

class ChainStore;
class Clock;
class EventPump;
class MidiSender;

// What the window that starts playback shows of it. Every hook does nothing by default.
class PlaybackView {
  public:
    virtual ~PlaybackView() = default;
    // Asked once at the start: the tick to play from. The event list remembers its cursor row
    // here, the piano roll empties its mouse labels.
    virtual int32_t PlaybackStartTick() { return 0; }
    // The current playback tick, at most once per 90 ms.
    virtual void ShowPlayingTime(int32_t /*tick*/) {}
    // The measure (from 1) being played, on every pass of the waiting loop.
    virtual void ShowPlayingBar(int64_t /*measure*/) {}
    // The event has just been played (the piano roll colours its note).
    virtual void EventPlayed(Pointer /*event*/) {}
    // Playback has stopped (the bar label empties, the notes lose their colours).
    virtual void PlaybackStopped() {}
};

class Playback {
  public:
    static constexpr int kStartTempo = 120;
    // The range the event list takes for a typed tempo. Playback plays every positive tempo.
    static constexpr int kMinTempo = 10;
    static constexpr int kMaxTempo = 250;

    Playback(ChainStore& store, MidiSender& sender, Clock& clock, EventPump& pump);

    // Plays chain from view's start tick; returns when playback has stopped. Nothing happens
    // for a chain outside 1..98 or while already playing. Events removed from the chain while
    // it plays are not played; playback goes on from the time of the one it was about to play.
    void Start(int chain, PlaybackView& view);
    // Ends playback at its next check and silences the output; nothing when not playing.
    void Stop();
    // A tempo event met while playing: bpm below 1 is ignored; otherwise, once the current
    // event is due, timing goes on from it at the new tempo.
    void SetTempo(int bpm);

    bool Playing() const { return playing_; }
    // The chain being played, 0 when none is.
    int Chain() const { return playing_ ? chain_ : 0; }
    int Tempo() const { return static_cast<int>(RoundHalfEven(tempo_)); }
    // The tick being played now.
    int32_t CurrentTick();

  private:
    int64_t TicksToMs(int64_t ticks) const;
    int64_t MsToTicks(int64_t ms) const;
    int64_t DueUs() const { return reference_us_ + offset_ms_ * 1000; }
    bool Due();
    void Seek(int32_t startTick);
    void WaitUntilDue();
    void Play(const ChainEvent& event);
    void Advance();
    void SetExactTempo(double bpm);
    void FindPlaceAgain();

    ChainStore& store_;
    MidiSender& sender_;
    Clock& clock_;
    EventPump& pump_;
    PlaybackView* view_ = nullptr;

    bool playing_ = false;
    int chain_ = 0;
    Pointer current_ = kNoPointer;
    int32_t reference_tick_ = 0;
    int64_t reference_us_ = 0;    // clock reading at the reference tick
    int64_t offset_ms_ = 0;       // the current event's time after the reference time
    double tempo_ = kStartTempo;  // exact: a file's microseconds need not give whole numbers
    int64_t last_time_shown_us_ = 0;
    SysExAssembler sysex_;
};

}  // namespace elq
