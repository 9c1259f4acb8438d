/*
 * Registers one hot key at a time, logging every attempt, and calls the stored callback when a
 * test presses it.
 */
#include "fake/FakeHotKey.h"

#include <algorithm>

namespace velvane {

bool FakeHotKey::registerKey(int modifiers, int virtualKey, std::function<void()> pressed) {
    // Dropped first, so a failing registration leaves no key registered at all.
    unregisterKey();
    // Logged before the checks so failed attempts appear too.
    attempts_.emplace_back(modifiers, virtualKey);
    const bool held = std::find(heldElsewhere_.begin(), heldElsewhere_.end(),
                                std::make_pair(modifiers, virtualKey)) != heldElsewhere_.end();
    // A virtual key of zero always fails.
    if (virtualKey == 0 || failAll_ || held) return false;
    registered_ = true;
    modifiers_ = modifiers;
    virtualKey_ = virtualKey;
    pressed_ = std::move(pressed);
    return true;
}

void FakeHotKey::unregisterKey() {
    registered_ = false;
    modifiers_ = 0;
    virtualKey_ = 0;
    pressed_ = nullptr;
}

bool FakeHotKey::press() {
    if (!registered_ || !pressed_) return false;
    // Copied before the call so the callback may re-register or unregister without destroying
    // itself mid-run.
    const std::function<void()> run = pressed_;
    run();
    return true;
}

}  // namespace velvane
