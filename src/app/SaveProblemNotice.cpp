#include "app/SaveProblemNotice.h"

#include <unistd.h>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/AtomicFile.h"
#include "platform/Dialogs.h"
#include "text/TextFunctions.h"

namespace velvane {

SaveProblemNotice::SaveProblemNotice(IDialogs& dialogs, std::string dataFolder,
                                     std::string userFolder)
    : dialogs_(dialogs),
      dataFolder_(std::move(dataFolder)),
      userFolder_(std::move(userFolder)),
      noSpaceSeen_(AtomicFile::noSpaceFailures().count) {}

void SaveProblemNotice::check() {
    if (told_) return;
    int message = 0;
    if (::access(userFolder_.c_str(), W_OK) != 0) {
        message = ids::SettingsNotSaved;
    } else {
        const AtomicFile::NoSpaceFailures failures = AtomicFile::noSpaceFailures();
        // A full disk elsewhere (a page saved to a full stick) is not the settings' problem.
        if (failures.count != noSpaceSeen_ && failures.lastPath.starts_with(dataFolder_))
            message = ids::SettingsNotSavedDiskFull;
        noSpaceSeen_ = failures.count;
    }
    if (message == 0) return;
    // Before the box: the main loop runs while it is up, and may ask again.
    told_ = true;
    dialogs_.messageBox(replaceAll(str(message), "%1", userFolder_), str(ids::AppTitle),
                        MessageBox::Ok | MessageBox::IconWarning);
}

}  // namespace velvane
