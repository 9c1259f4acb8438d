#pragma once
#include <string>

#include "platform/Clipboard.h"

namespace velvane {

// The desktop clipboard (the CLIPBOARD selection, not the primary selection). Reading waits for
// the owner's answer, running the main loop meanwhile.
class GtkClipboard : public IClipboard {
  public:
    std::string text() const override;
    void setText(const std::string& text) override;
};

}  // namespace velvane
