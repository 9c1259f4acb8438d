#pragma once
#include <functional>

namespace velvane {

// Modifier bits in the stored hot-key form.
namespace HotKeyModifier {
inline constexpr int Alt = 1;
inline constexpr int Control = 2;
inline constexpr int Shift = 4;
}  // namespace HotKeyModifier

// A system-wide hot key. The key is a virtual-key code as stored in the settings (192 = the grave
// accent key); the implementation maps it to the display's key.
class IHotKey {
  public:
    virtual ~IHotKey() = default;
    // False when the combination cannot be grabbed (another program holds it).
    virtual bool registerKey(int modifiers, int virtualKey, std::function<void()> pressed) = 0;
    virtual void unregisterKey() = 0;
    virtual bool registered() const = 0;
};

}  // namespace velvane
