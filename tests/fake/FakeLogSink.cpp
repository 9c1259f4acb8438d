/*
 * Captures log output as lines of the form where: what while the object exists.
 */
#include "fake/FakeLogSink.h"

namespace velvane {

FakeLogSink::FakeLogSink() {
    // Installs itself as the global sink; the destructor clears it again.
    Log::setSink(this);
}

FakeLogSink::~FakeLogSink() {
    Log::setSink(nullptr);
}

void FakeLogSink::write(LogLevel, std::string_view where, std::string_view what) {
    // The mutex guards lines_; lines() copies under it.
    std::lock_guard lock(mutex_);
    lines_.push_back(std::string(where) + ": " + std::string(what));
}

std::vector<std::string> FakeLogSink::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

}  // namespace velvane
