#pragma once
#include <cstdint>
#include <string>

namespace velvane {

class IDialogs;

// Tells the user, once a session, that what the session changes cannot be saved: the data
// folder may not be written to, or its disk has no space left. Writes run on several threads and
// fail quietly into the log; this looks at what they left behind whenever it is asked to check.
class SaveProblemNotice {
  public:
    // dataFolder holds User/ and groups/; userFolder is the one the message names. Writes that
    // failed before this object was made are not counted.
    SaveProblemNotice(IDialogs& dialogs, std::string dataFolder, std::string userFolder);

    // Says it now when the folder is read-only or a write below it ran out of space since the
    // last check, unless it was said already.
    void check();
    bool told() const { return told_; }

  private:
    IDialogs& dialogs_;
    std::string dataFolder_;
    std::string userFolder_;
    std::uint64_t noSpaceSeen_ = 0;
    bool told_ = false;
};

}  // namespace velvane
