#include "fake/FakeShell.h"

namespace velvane {

bool FakeShell::openWithDefault(const std::string& target) {
    opened_.push_back(target);
    return openResult_ && !target.empty();
}

bool FakeShell::spawn(const std::vector<std::string>& argv, const std::string& workingDir) {
    spawned_.push_back(SpawnCall{argv, workingDir});
    // Like the real shell: nothing to start without a program name.
    return spawnResult_ && !argv.empty() && !argv.front().empty();
}

std::string FakeShell::findProgram(const std::string& name) const {
    auto it = programs_.find(name);
    return it == programs_.end() ? std::string() : it->second;
}

void FakeShell::clear() {
    opened_.clear();
    spawned_.clear();
}

}  // namespace velvane
