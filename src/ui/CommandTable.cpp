/*
 * Keeps single-id commands in a hash map and id ranges in a vector searched newest first, and
 * every lookup tries the single id before any range. Handlers and states run under guard or
 * guardOr with a "command N" place name, so an exception ends only that call and a failing state
 * reads as false. execute checks the enabled state just before running and runs a copy of the
 * handler, so a handler that re-registers or removes itself does not destroy the function it is
 * running.
 */
#include "ui/CommandTable.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/Guard.h"

namespace velvane {
namespace {

// The place name given to the guards; for example, id 32771 gives "command 32771".
std::string commandPlace(int id) {
    return "command " + std::to_string(id);
}

// A state that fails to answer counts as false: the command shows disabled and unchecked.
template <typename Fn, typename... Args>
bool ask(int id, const Fn& state, Args... args) {
    return guardOr(commandPlace(id), false, [&] { return bool(state(args...)); });
}

}  // namespace

void CommandTable::registerCommand(int id, Handler handler, State enabled, State checked) {
    commands_[id] = Command{std::move(handler), std::move(enabled), std::move(checked)};
}

void CommandTable::registerRange(int base, int count, RangeHandler handler, RangeState enabled,
                                 RangeState checked) {
    if (count < 1) return;
    // Any range already starting at base is dropped first, so each base keeps only its newest
    // range.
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
        if (it->second.enabled && !ask(id, it->second.enabled)) return false;
        Handler handler = it->second.handler;
        guard(commandPlace(id), handler);
        return true;
    }
    if (const Range* range = findRange(id)) {
        // For example, a range with base 40000 and count 10 gives id 40003 the offset 3.
        const int offset = id - range->base;
        if (!range->handler) return false;
        if (range->enabled && !ask(id, range->enabled, offset)) return false;
        // Copied because range points into ranges_, which the handler may change while it runs.
        RangeHandler handler = range->handler;
        guard(commandPlace(id), [&] { handler(offset); });
        return true;
    }
    return false;
}

bool CommandTable::isRegistered(int id) const {
    return commands_.count(id) != 0 || findRange(id) != nullptr;
}

bool CommandTable::isEnabled(int id) const {
    if (auto it = commands_.find(id); it != commands_.end()) {
        return !it->second.enabled || ask(id, it->second.enabled);
    }
    if (const Range* range = findRange(id)) {
        return !range->enabled || ask(id, range->enabled, id - range->base);
    }
    // An unknown id counts as enabled, while isChecked reports false for it.
    return true;
}

bool CommandTable::isChecked(int id) const {
    if (auto it = commands_.find(id); it != commands_.end()) {
        return it->second.checked && ask(id, it->second.checked);
    }
    if (const Range* range = findRange(id)) {
        return range->checked && ask(id, range->checked, id - range->base);
    }
    return false;
}

bool CommandTable::hasCheckState(int id) const {
    // Only tests whether a checked state exists; the state itself is not called.
    if (auto it = commands_.find(id); it != commands_.end()) return bool(it->second.checked);
    const Range* range = findRange(id);
    return range && range->checked;
}

}  // namespace velvane
