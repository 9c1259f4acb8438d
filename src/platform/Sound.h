#pragma once
#include <string>

namespace velvane {

class ISound {
  public:
    virtual ~ISound() = default;
    // Plays a wave file without waiting for it; false when it cannot be played.
    virtual bool playFile(const std::string& path) = 0;
};

}  // namespace velvane
