#pragma once

namespace velvane {

// The modifier keys as they are held at the moment of the call.
class IModifierKeys {
  public:
    virtual ~IModifierKeys() = default;
    virtual bool control() const = 0;
    virtual bool shift() const = 0;
    virtual bool alt() const = 0;
};

}  // namespace velvane
