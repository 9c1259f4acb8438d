#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velvane {

// Replaces a file as a whole: the bytes go to a temporary file in the same folder, are flushed to
// the disk and then renamed over the target, so a crash or a full disk leaves either the old file
// or the new one, never a mix. A symbolic link is followed and its target replaced; anything but a
// regular file in the way (a folder, a device, a pipe) is left alone and the write fails. An
// existing file keeps its permission bits; a new one is readable by its owner only (these files
// hold browsing data). Returns false, leaving the old file as it was, when any step fails.
class AtomicFile {
  public:
    static bool write(const std::string& path, std::string_view bytes);

    // The writes of this process that failed for lack of space (a full disk or quota), counted
    // since it started, with the path of the last one: the program tells the user when its own
    // folder is full. Any thread may write; any may ask.
    struct NoSpaceFailures {
        std::uint64_t count = 0;
        std::string lastPath;
    };
    static NoSpaceFailures noSpaceFailures();
};

}  // namespace velvane
