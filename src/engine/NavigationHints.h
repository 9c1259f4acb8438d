#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace velvane {

// What the page said about a navigation it is about to start, before the engine asks whether it
// may go ahead. The engine's question names neither the frame that navigates nor the target a
// link gave, so the page's own word is the only source of them.
struct NavigationHint {
    enum class Kind {
        Link,   // a link was clicked; the navigation goes to its address
        Form,   // a form was submitted; the address may carry the form's fields as a query
        Frame,  // a frame element got its address
    };
    Kind kind = Kind::Link;
    std::string url;
    bool topLevel = true;
    std::string targetFrame;  // as the link or form named it, empty for none
    std::uint64_t timeMs = 0;
};

// Hints waiting for the navigation they announce. Each is used once; hints the page announced
// but never followed (a click whose handler stopped the link) are forgotten after a while.
class NavigationHints {
  public:
    static constexpr std::uint64_t kLifetimeMs = 3000;
    static constexpr std::size_t kCapacity = 32;

    void add(NavigationHint hint);
    // The oldest hint that announces url, taken out of the list.
    std::optional<NavigationHint> take(const std::string& url, std::uint64_t nowMs);
    void clear() { hints_.clear(); }
    std::size_t size() const { return hints_.size(); }

  private:
    void forgetOld(std::uint64_t nowMs);

    std::deque<NavigationHint> hints_;
};

}  // namespace velvane
