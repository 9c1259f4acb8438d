#pragma once
#include <string>
#include <vector>

#include "platform/Shell.h"

namespace velvane {

// Opens addresses, files and folders with the desktop's handlers and starts programs directly
// from an argument vector: no text ever passes through a command interpreter.
class GtkShell : public IShell {
  public:
    bool openWithDefault(const std::string& target) override;
    bool spawn(const std::vector<std::string>& argv, const std::string& workingDir = {}) override;
    std::string findProgram(const std::string& name) const override;

    // The address to hand to the desktop for a target: addresses stay as they are, local paths
    // (absolute, or relative to our working folder) become file addresses. Empty when the target
    // is neither.
    static std::string uriForTarget(const std::string& target);
};

}  // namespace velvane
