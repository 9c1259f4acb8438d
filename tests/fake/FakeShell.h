/*
 * Declares a shell that records open and spawn calls and answers with results a test chooses, plus
 * a name-to-path table that findProgram reads. SpawnCall holds one spawn's arguments and directory
 * and compares by value, so tests can check spawned() against expected calls.
 */
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/Shell.h"

namespace velvane {

struct SpawnCall {
    std::vector<std::string> argv;
    std::string workingDir;
    bool operator==(const SpawnCall&) const = default;
};

// Records every open and spawn; starts nothing. Programs are found only when a test adds them.
class FakeShell : public IShell {
  public:
    bool openWithDefault(const std::string& target) override;
    bool spawn(const std::vector<std::string>& argv, const std::string& workingDir = {}) override;
    std::string findProgram(const std::string& name) const override;

    void setOpenResult(bool result) { openResult_ = result; }
    void setSpawnResult(bool result) { spawnResult_ = result; }
    void addProgram(const std::string& name, const std::string& path) { programs_[name] = path; }

    const std::vector<std::string>& opened() const { return opened_; }
    const std::vector<SpawnCall>& spawned() const { return spawned_; }
    void clear();

  private:
    // Both results start true; a call still fails on an empty target or program name.
    bool openResult_ = true;
    bool spawnResult_ = true;
    std::map<std::string, std::string> programs_;
    std::vector<std::string> opened_;
    std::vector<SpawnCall> spawned_;
};

}  // namespace velvane
