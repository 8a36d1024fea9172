// How a window plays a chain when the playing happens on a thread it does not own. Play returns
// at once; the view's hooks then arrive on the window's own thread, in order, PlaybackStopped
// last. While Playing() the window leaves the chain alone: the player reads it.
#pragma once

#include "playback/playback.h"

namespace elq {

class ChainPlayer {
  public:
    virtual ~ChainPlayer() = default;
    // Plays chain from view.PlaybackStartTick() (asked at once, on the caller's thread).
    // Returns false, and nothing happens, while the player is busy.
    virtual bool Play(int chain, PlaybackView& view) = 0;
    // Asks playback to end; the view hears PlaybackStopped once the output is silent.
    virtual void Stop() = 0;
    // Ends playback; returns once it has ended and the view has heard PlaybackStopped.
    virtual void StopAndWait() = 0;
    // From Play until the view has heard PlaybackStopped.
    virtual bool Playing() const = 0;
};

}  // namespace elq
