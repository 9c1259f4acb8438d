#pragma once
#include <string>

namespace velvane {

// A name made safe as one file name in a favorites folder: path separators, the characters
// other systems forbid in file names (\ / : * ? < > | and the double quote) and control
// characters become "_", leading dots and outer blanks go (no hidden files, no "." or ".."),
// and the name is cut, never inside a UTF-8 character, so that name + suffix fits a file name.
// An empty result stays empty.
std::string safeFavoriteName(const std::string& name);

// The first of "name.suffix", "name (2).suffix", ... that does not exist in folder (which ends
// with "/"). suffix may be empty for a folder.
std::string unusedFavoritePath(const std::string& folder, const std::string& name,
                               const std::string& suffix);

}  // namespace velvane
