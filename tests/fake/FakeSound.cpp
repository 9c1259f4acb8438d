/*
 * Records every path asked for, then answers with the scripted result.
 */
#include "fake/FakeSound.h"

namespace velvane {

bool FakeSound::playFile(const std::string& path) {
    played_.push_back(path);
    return result_;
}

}  // namespace velvane
