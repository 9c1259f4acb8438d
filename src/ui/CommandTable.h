#pragma once
#include <functional>
#include <unordered_map>
#include <vector>

namespace velvane {

// The main frame's dispatch of command ids: a handler per id or per range of generated ids,
// with optional enabled and checked states. A command with no enabled state is enabled; one
// with no checked state is unchecked.
//
// Handlers may register or remove commands while they run. An exception thrown by a handler or
// a state ends that call quietly: the command is over, a throwing enabled state counts as
// disabled and a throwing checked state as unchecked.
class CommandTable {
  public:
    using Handler = std::function<void()>;
    using State = std::function<bool()>;
    using RangeHandler = std::function<void(int offset)>;
    using RangeState = std::function<bool(int offset)>;

    // Registers (or replaces) the handler of one id.
    void registerCommand(int id, Handler handler, State enabled = {}, State checked = {});
    // Registers handlers for ids base .. base + count - 1; they get the offset id - base. A
    // single id registered with registerCommand wins over a range, and a later range over an
    // earlier one where they overlap. A count below 1 registers nothing.
    void registerRange(int base, int count, RangeHandler handler, RangeState enabled = {},
                       RangeState checked = {});
    void unregisterCommand(int id);
    // Removes the range that starts at base.
    void unregisterRange(int base);

    // Runs the command when it has a handler and is enabled. True when the handler was run,
    // also when it ended with an exception.
    bool execute(int id);

    bool isRegistered(int id) const;
    bool isEnabled(int id) const;
    bool isChecked(int id) const;
    // Whether the command shows a check mark at all (a checked state was registered).
    bool hasCheckState(int id) const;

  private:
    struct Command {
        Handler handler;
        State enabled;
        State checked;
    };
    struct Range {
        int base;
        int count;
        RangeHandler handler;
        RangeState enabled;
        RangeState checked;
    };

    const Range* findRange(int id) const;

    std::unordered_map<int, Command> commands_;
    std::vector<Range> ranges_;  // later registrations last
};

}  // namespace velvane
