/*
 * Stands in for the keyboard's modifier state: the three getters report whatever a test last set,
 * all false at first, and releaseAll clears them through set.
 */
#pragma once
#include "platform/Keyboard.h"

namespace velvane {

// Modifier keys a test holds down by setting them.
class FakeModifierKeys : public IModifierKeys {
  public:
    bool control() const override { return control_; }
    bool shift() const override { return shift_; }
    bool alt() const override { return alt_; }

    void set(bool control, bool shift, bool alt);
    void setControl(bool down) { control_ = down; }
    void setShift(bool down) { shift_ = down; }
    void setAlt(bool down) { alt_ = down; }
    void releaseAll() { set(false, false, false); }

  private:
    bool control_ = false;
    bool shift_ = false;
    bool alt_ = false;
};

}  // namespace velvane
