#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "platform/HotKey.h"

namespace velvane {

// A hot key that registers unless a test makes it fail, for every combination or for one that
// "another program" holds. A registration drops the previous key first, as the real one does.
class FakeHotKey : public IHotKey {
  public:
    bool registerKey(int modifiers, int virtualKey, std::function<void()> pressed) override;
    void unregisterKey() override;
    bool registered() const override { return registered_; }

    void setFailAll(bool fail) { failAll_ = fail; }
    void holdElsewhere(int modifiers, int virtualKey) {
        heldElsewhere_.emplace_back(modifiers, virtualKey);
    }

    // Presses the registered combination; false when nothing is registered.
    bool press();

    int modifiers() const { return modifiers_; }
    int virtualKey() const { return virtualKey_; }
    // Every combination asked for, in order, whether it succeeded or not.
    const std::vector<std::pair<int, int>>& attempts() const { return attempts_; }

  private:
    bool failAll_ = false;
    std::vector<std::pair<int, int>> heldElsewhere_;
    std::vector<std::pair<int, int>> attempts_;
    bool registered_ = false;
    int modifiers_ = 0;
    int virtualKey_ = 0;
    std::function<void()> pressed_;
};

}  // namespace velvane
