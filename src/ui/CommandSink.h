#pragma once

namespace velvane {

// Runs commands by their id. Classes that issue commands hold this rather than the main frame
// that owns the command table.
class CommandSink {
  public:
    virtual ~CommandSink() = default;
    // Runs the command now; false when no handler ran.
    virtual bool onCommand(int id) = 0;
    // Runs the command on a later pass of the main loop.
    virtual void postCommand(int id) = 0;
};

}  // namespace velvane
