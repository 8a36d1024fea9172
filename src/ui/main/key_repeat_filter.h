// One press and one release per held key, however the window system repeats it. X repeats a
// held key as a release and a press with the same time stamp; Qt marks such a pair as a repeat
// only when the press has already arrived as the release is handled, which a busy machine does
// not promise. So a release is held back for a moment: a press of the same key with the same
// stamp makes the pair a repeat, and both go; otherwise the release is passed on.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace elq::ui {

class KeyRepeatFilter {
  public:
    static constexpr int kSettleMs = 20;  // how long a release waits for its repeat's press

    struct Delivery {
        int key = 0;
        bool press = false;
        bool operator==(const Delivery&) const = default;
    };

    // What to pass on for a press: a held release of another key first, then the press;
    // nothing for a repeat.
    std::vector<Delivery> Press(int key, uint64_t stamp, bool autoRepeat);
    // What to pass on for a release: a held release of another key. This one is held until
    // Flush, unless it is marked as a repeat (then it goes).
    std::vector<Delivery> Release(int key, uint64_t stamp, bool autoRepeat);
    // The held release, once kSettleMs have passed without its press.
    std::optional<int> Flush();

  private:
    struct Held {
        int key = 0;
        uint64_t stamp = 0;
    };
    std::optional<Held> held_;
};

}  // namespace elq::ui
