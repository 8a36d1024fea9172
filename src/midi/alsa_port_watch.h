// Tells when ports of the ALSA sequencer come and go: a client of our own listens to the
// System:Announce port on a thread of its own.
#pragma once

#include <functional>
#include <memory>

namespace elq {

class AlsaPortWatch {
  public:
    // Starts watching; notice runs on the watch's thread after each batch of announcements.
    // Without a sequencer nothing runs.
    explicit AlsaPortWatch(std::function<void()> notice);
    // Stops the thread; no call of notice runs once this returns.
    ~AlsaPortWatch();
    AlsaPortWatch(const AlsaPortWatch&) = delete;
    AlsaPortWatch& operator=(const AlsaPortWatch&) = delete;

    bool Running() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace elq
