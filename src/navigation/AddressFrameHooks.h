#pragma once
#include "navigation/CAddressController.h"

namespace velvane {

class CMainFrame;

// The address logic's hooks filled with the main frame's window operations.
CAddressController::Hooks addressHooksFor(CMainFrame& frame);

}  // namespace velvane
