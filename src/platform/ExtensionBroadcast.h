#pragma once
#include <functional>
#include <string>

namespace velvane {

// Messages from the program to the web-process extension of every page at once: to the
// processes that run now and to those the engine starts later (they get the latest message of
// each name when they start).
class IExtensionBroadcast {
  public:
    virtual ~IExtensionBroadcast() = default;
    virtual void broadcast(const std::string& name, const std::string& payload) = 0;
    // Called just before the engine starts a web process, before its start data is taken: what
    // is broadcast from inside it is in the process from its first request on. An empty hook
    // removes it.
    virtual void setProcessStartHook(std::function<void()> hook) = 0;
};

}  // namespace velvane
