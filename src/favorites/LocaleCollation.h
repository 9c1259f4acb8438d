#pragma once
#include <string>

namespace velvane {

// Sort keys in the order of the user's locale (LC_COLLATE), so that comparing two keys with <
// compares the names as the locale does. ignoreCase folds the letters first.
std::string collationKey(const std::string& name, bool ignoreCase);

}  // namespace velvane
