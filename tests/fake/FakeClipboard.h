#pragma once
#include <string>
#include <vector>

#include "platform/Clipboard.h"

namespace velvane {

// An in-memory clipboard that also keeps every text written to it.
class FakeClipboard : public IClipboard {
  public:
    std::string text() const override { return text_; }
    void setText(const std::string& text) override;

    const std::vector<std::string>& writes() const { return writes_; }

  private:
    std::string text_;
    std::vector<std::string> writes_;
};

}  // namespace velvane
