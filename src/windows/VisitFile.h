#pragma once
#include <string>
#include <vector>

#include "windows/PageEntry.h"

namespace velvane {

// The visit files (LastVisit.ini written at exit, Visiting.ini while the program runs): section
// LastVisit with state<n>, name<n> and url<n> per open page in tab order.
class VisitFile {
  public:
    static constexpr const char* kSection = "LastVisit";

    // The pages up to the first missing or empty url<n>; a missing or damaged file gives what
    // can be read.
    static std::vector<PageEntry> read(const std::string& path);
    // Replaces the section in one atomic write; false, leaving the old file, when that fails.
    static bool write(const std::string& path, const std::vector<PageEntry>& pages);
};

}  // namespace velvane
