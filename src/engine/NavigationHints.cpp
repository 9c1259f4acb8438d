#include "engine/NavigationHints.h"

#include <algorithm>

namespace velvane {

namespace {

std::string withoutFragment(const std::string& url) {
    return url.substr(0, url.find('#'));
}

std::string withoutQuery(const std::string& url) {
    return url.substr(0, url.find_first_of("?#"));
}

bool announces(const NavigationHint& hint, const std::string& url) {
    if (hint.url == url) return true;
    // A GET form sends its fields as the query; the engine may drop an empty fragment.
    if (hint.kind == NavigationHint::Kind::Form) return withoutQuery(hint.url) == withoutQuery(url);
    return withoutFragment(hint.url) == withoutFragment(url);
}

}  // namespace

void NavigationHints::add(NavigationHint hint) {
    forgetOld(hint.timeMs);
    // The newest word on an address stands: a frame announced twice in one change is one
    // navigation, and a click the page stopped is overruled by the next one.
    hints_.erase(std::remove_if(hints_.begin(), hints_.end(),
                                [&](const NavigationHint& waiting) {
                                    return waiting.kind == hint.kind && waiting.url == hint.url;
                                }),
                 hints_.end());
    hints_.push_back(std::move(hint));
    if (hints_.size() > kCapacity) hints_.pop_front();
}

std::optional<NavigationHint> NavigationHints::take(const std::string& url, std::uint64_t nowMs) {
    forgetOld(nowMs);
    auto found = std::find_if(hints_.begin(), hints_.end(),
                              [&](const NavigationHint& hint) { return announces(hint, url); });
    if (found == hints_.end()) return std::nullopt;
    NavigationHint hint = std::move(*found);
    hints_.erase(found);
    return hint;
}

void NavigationHints::forgetOld(std::uint64_t nowMs) {
    while (!hints_.empty() && nowMs > hints_.front().timeMs + kLifetimeMs) hints_.pop_front();
}

}  // namespace velvane
