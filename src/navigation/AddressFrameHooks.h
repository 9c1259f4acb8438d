#pragma once
#include <functional>
#include <string>

#include "navigation/CAddressController.h"

namespace velvane {

class CWindowManager;
class CommandSink;

// The address logic's hooks filled with the window manager's operations, the frame's commands
// and its home page.
CAddressController::Hooks addressHooksFor(CWindowManager& windows, CommandSink& commands,
                                          std::function<std::string()> homePage);

}  // namespace velvane
