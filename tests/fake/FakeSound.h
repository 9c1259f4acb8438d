#pragma once
#include <string>
#include <vector>

#include "platform/Sound.h"

namespace velvane {

// Records the files it was asked to play.
class FakeSound : public ISound {
  public:
    bool playFile(const std::string& path) override;

    void setResult(bool result) { result_ = result; }
    const std::vector<std::string>& played() const { return played_; }

  private:
    bool result_ = true;
    std::vector<std::string> played_;
};

}  // namespace velvane
