#pragma once
#include <functional>

namespace velvane {

// Work that reads or writes big files away from the user-interface thread.
class IBackgroundWork {
  public:
    virtual ~IBackgroundWork() = default;
    // work runs on a worker thread and must touch nothing the user-interface thread uses
    // meanwhile; done runs after it on the user-interface thread.
    virtual void run(std::function<void()> work, std::function<void()> done) = 0;
};

}  // namespace velvane
