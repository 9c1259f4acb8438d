#include "ui/CommandTable.h"

#include <algorithm>
#include <utility>

namespace velvane {
namespace {

// A state that fails to answer gives the given fallback.
template <typename Fn, typename... Args>
bool ask(const Fn& state, bool fallback, Args... args) {
    try {
        return state(args...);
    } catch (...) {
        return fallback;
    }
}

}  // namespace

void CommandTable::registerCommand(int id, Handler handler, State enabled, State checked) {
    commands_[id] = Command{std::move(handler), std::move(enabled), std::move(checked)};
}

void CommandTable::registerRange(int base, int count, RangeHandler handler, RangeState enabled,
                                 RangeState checked) {
    if (count < 1) return;
    unregisterRange(base);
    ranges_.push_back(
        Range{base, count, std::move(handler), std::move(enabled), std::move(checked)});
}

void CommandTable::unregisterCommand(int id) {
    commands_.erase(id);
}

void CommandTable::unregisterRange(int base) {
    std::erase_if(ranges_, [base](const Range& range) { return range.base == base; });
}

const CommandTable::Range* CommandTable::findRange(int id) const {
    for (auto it = ranges_.rbegin(); it != ranges_.rend(); ++it) {
        // Compared as offsets so that base + count cannot overflow.
        if (id >= it->base && static_cast<long long>(id) - it->base < it->count) return &*it;
    }
    return nullptr;
}

bool CommandTable::execute(int id) {
    // The handler is copied first: it may replace or remove its own registration while it runs.
    if (auto it = commands_.find(id); it != commands_.end()) {
        if (!it->second.handler) return false;
        if (it->second.enabled && !ask(it->second.enabled, false)) return false;
        Handler handler = it->second.handler;
        try {
            handler();
        } catch (...) {
        }
        return true;
    }
    if (const Range* range = findRange(id)) {
        const int offset = id - range->base;
        if (!range->handler) return false;
        if (range->enabled && !ask(range->enabled, false, offset)) return false;
        RangeHandler handler = range->handler;
        try {
            handler(offset);
        } catch (...) {
        }
        return true;
    }
    return false;
}

bool CommandTable::isRegistered(int id) const {
    return commands_.count(id) != 0 || findRange(id) != nullptr;
}

bool CommandTable::isEnabled(int id) const {
    if (auto it = commands_.find(id); it != commands_.end()) {
        return !it->second.enabled || ask(it->second.enabled, false);
    }
    if (const Range* range = findRange(id)) {
        return !range->enabled || ask(range->enabled, false, id - range->base);
    }
    return true;
}

bool CommandTable::isChecked(int id) const {
    if (auto it = commands_.find(id); it != commands_.end()) {
        return it->second.checked && ask(it->second.checked, false);
    }
    if (const Range* range = findRange(id)) {
        return range->checked && ask(range->checked, false, id - range->base);
    }
    return false;
}

bool CommandTable::hasCheckState(int id) const {
    if (auto it = commands_.find(id); it != commands_.end()) return bool(it->second.checked);
    const Range* range = findRange(id);
    return range && range->checked;
}

}  // namespace velvane
