#pragma once
#include <string>

namespace velvane {

// The leak soak's tabs opened and closed with nothing of the program's: engine views in a plain
// notebook, on an ephemeral engine context of their own. What the engine keeps per closed view
// shows here too, so the two runs side by side tell its growth from the program's.
int bareEngineLeakSoak(const std::string& address, int tabs, int batch);

}  // namespace velvane
