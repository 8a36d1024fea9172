/*
 * Forwards every prompt to the target, but during a hold messages are kept as text alone (their
 * titles are dropped) until Release hands them back.
 */
#include "session/held_prompts.h"

#include <utility>

namespace elq {

std::vector<std::string> HeldPrompts::Release() {
    holding_ = false;
    return std::exchange(held_, {});
}

void HeldPrompts::ShowMessage(const std::string& text, const std::string& title) {
    if (holding_) {
        held_.push_back(text);
        return;
    }
    target_.ShowMessage(text, title);
}

}  // namespace elq
