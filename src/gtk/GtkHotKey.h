#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/HotKey.h"

namespace velvane {

// A system-wide hot key grabbed on the X display. The stored form (virtual-key code and the Alt 1,
// Control 2, Shift 4 modifier bits) is turned into an accelerator for the key at the same place
// on a US keyboard.
class GtkHotKey : public IHotKey {
  public:
    GtkHotKey() = default;
    ~GtkHotKey() override;
    GtkHotKey(const GtkHotKey&) = delete;
    GtkHotKey& operator=(const GtkHotKey&) = delete;

    bool registerKey(int modifiers, int virtualKey, std::function<void()> pressed) override;
    void unregisterKey() override;
    bool registered() const override { return !accelerator_.empty(); }

    // The display's key name for a virtual-key code; empty for a code without one.
    static std::string_view keyName(int virtualKey);
    // "<Control><Alt>grave" and the like; empty when the key has no name.
    static std::string accelerator(int modifiers, int virtualKey);

  private:
    static void onKey(const char* keystring, void* self);

    std::string accelerator_;
    std::function<void()> pressed_;
};

}  // namespace velvane
