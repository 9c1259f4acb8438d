/*
 * Interface through which code reads and sets the clipboard's text.
 */
#pragma once
#include <string>

namespace velvane {

class IClipboard {
  public:
    virtual ~IClipboard() = default;
    virtual std::string text() const = 0;
    virtual void setText(const std::string& text) = 0;
};

}  // namespace velvane
