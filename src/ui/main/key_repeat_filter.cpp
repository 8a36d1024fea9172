/*
 * Release parks a real release in held_. The next Press either drops it as half of a repeat or
 * sends it on ahead of the press. Flush hands it out once the settle time has passed without such
 * a press.
 */
#include "ui/main/key_repeat_filter.h"

namespace elq::ui {

std::vector<KeyRepeatFilter::Delivery> KeyRepeatFilter::Press(int key, uint64_t stamp,
                                                              bool autoRepeat) {
    std::vector<Delivery> out;
    if (held_ && held_->key == key && (held_->stamp == stamp || autoRepeat)) {
        held_.reset();  // the held release and this press are one repeat
        return out;
    }
    // A different key, or the same key with a new stamp, was really released, so its release goes
    // out before this press.
    if (held_) out.push_back({held_->key, false});
    held_.reset();
    if (!autoRepeat) out.push_back({key, true});
    return out;
}

std::vector<KeyRepeatFilter::Delivery> KeyRepeatFilter::Release(int key, uint64_t stamp,
                                                                bool autoRepeat) {
    std::vector<Delivery> out;
    if (autoRepeat) return out;
    if (held_) out.push_back({held_->key, false});
    held_ = Held{key, stamp};
    return out;
}

std::optional<int> KeyRepeatFilter::Flush() {
    if (!held_) return std::nullopt;
    const int key = held_->key;
    held_.reset();
    return key;
}

}  // namespace elq::ui
