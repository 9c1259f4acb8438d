#pragma once
#include <span>
#include <string_view>
#include <vector>

#include "ui/Accelerator.h"

namespace velvane {

// One command of the catalog. Every text is a string literal.
struct CommandInfo {
    int id;
    // Menu caption: "&" before the mnemonic letter, a tab before the shortcut text.
    const char* caption;
    // Key of the main accelerator table bound to this command, "" when none. A caption may show a
    // shortcut that is bound to another id (F2..F12 go to the quick-key ids, F5 reaches Refresh
    // through them) or that belongs to the main-menu twin of a tab-menu command.
    const char* accelerator;
    // A second key for the same command, "" when none.
    const char* alternateAccelerator;
    // The built-in string of the id: status-bar prompt, "\n", tooltip (the tool bar label).
    const char* text;
};

// Every command the main frame knows, sorted by id.
std::span<const CommandInfo> commandCatalog();

// The catalog entry of an id, or nullptr.
const CommandInfo* findCommandInfo(int id);

// The caption of an id, or "" when the catalog has no such command.
std::string_view commandCaption(int id);

struct AcceleratorBinding {
    Accelerator key;
    int id;
};

// The main accelerator table: every key of the catalog with the command it issues.
std::vector<AcceleratorBinding> acceleratorTable();

}  // namespace velvane
