#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ExtensionBroadcast.h"

namespace velvane {

// Records every message broadcast to the extensions, in order.
class FakeExtensionBroadcast : public IExtensionBroadcast {
  public:
    struct Message {
        std::string name;
        std::string payload;
    };

    void broadcast(const std::string& name, const std::string& payload) override {
        messages_.push_back({name, payload});
    }

    void setProcessStartHook(std::function<void()> hook) override {
        processStartHook_ = std::move(hook);
    }
    // What a web process started now gets: the latest payload of each name, after the hook.
    std::map<std::string, std::string> startProcess();

    const std::vector<Message>& messages() const { return messages_; }
    // The payload of the last message of that name, if any was sent.
    std::optional<std::string> last(const std::string& name) const;
    std::size_t count(const std::string& name) const;

  private:
    std::vector<Message> messages_;
    std::function<void()> processStartHook_;
};

}  // namespace velvane
