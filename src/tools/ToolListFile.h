#pragma once
#include <string>

#include "tools/ExternalTool.h"

namespace velvane {

// The tool list in section ExUtils of the main settings file: name1, cmds1, para1, path1, sta1,
// cls1, run1, then name2, ...; reading stops at the first empty name.
class ToolListFile {
  public:
    static ExternalToolList read(const std::string& settingsFile);
    // Replaces the whole section; empty parameters and folders and flags that are off are left
    // out. False when the file could not be written.
    static bool write(const std::string& settingsFile, const ExternalToolList& tools);
};

}  // namespace velvane
