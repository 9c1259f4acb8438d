#pragma once
#include "platform/Keyboard.h"

namespace velvane {

// The modifier keys as the display's keyboard holds them now, whichever window has the focus.
class GtkModifierKeys : public IModifierKeys {
  public:
    bool control() const override;
    bool shift() const override;
    bool alt() const override;

  private:
    static unsigned state();
};

}  // namespace velvane
