#pragma once
#include "platform/Log.h"

namespace velvane {

// Writes the program's log into GLib's structured log under the domain "velvane"; the lines
// show with G_MESSAGES_DEBUG=velvane (or all).
class GLibLogSink : public ILogSink {
  public:
    void write(LogLevel level, std::string_view where, std::string_view what) override;
};

}  // namespace velvane
