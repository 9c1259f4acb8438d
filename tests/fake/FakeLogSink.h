#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace velvane {

// Keeps every log line ("where: what") and takes its place as the program's sink while it
// lives.
class FakeLogSink : public ILogSink {
  public:
    FakeLogSink();
    ~FakeLogSink() override;
    FakeLogSink(const FakeLogSink&) = delete;
    FakeLogSink& operator=(const FakeLogSink&) = delete;

    void write(LogLevel level, std::string_view where, std::string_view what) override;
    std::vector<std::string> lines() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace velvane
