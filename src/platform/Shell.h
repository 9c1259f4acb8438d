#pragma once
#include <string>
#include <vector>

namespace velvane {

// The desktop's shell: opening with the default handler and starting programs. Programs are always
// started with an argument vector, never through a command interpreter.
class IShell {
  public:
    virtual ~IShell() = default;
    // Opens an address, a file or a folder with the desktop's handler.
    virtual bool openWithDefault(const std::string& target) = 0;
    // Starts argv[0] with the rest as its arguments; workingDir empty keeps ours.
    virtual bool spawn(const std::vector<std::string>& argv,
                       const std::string& workingDir = {}) = 0;
    // Looks a program up on PATH; empty when not found.
    virtual std::string findProgram(const std::string& name) const = 0;
};

}  // namespace velvane
