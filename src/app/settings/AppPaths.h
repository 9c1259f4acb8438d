#pragma once
#include <string>

namespace velvane {

// Where the program and its data live. Every folder path ends with "/".
struct AppPaths {
    std::string programFolder;
    std::string userFolder;
    std::string settingsFile;  // User folder + "VelvaneBrowser.ini"
    std::string formDataFile;  // User folder + "FormData.ini"
    std::string groupsFolder;
    std::string skinFolder;
    std::string languageFolder;
    std::string resourceFolder;
    std::string languageFile;
    std::string defaultDir;
    std::string defaultDirSort;
    std::string imagePath;

    // Fills every path below the program folder. dataFolder is where User/ lives: the program
    // folder itself, or a per-user folder when the program folder cannot be written.
    static AppPaths forProgramFolder(const std::string& programFolder,
                                     const std::string& dataFolder);

    // The SkinPath / GroupPath rule: empty keeps the default, ".\" or "./" is relative to the
    // program folder, anything else is used as it stands. The result ends with "/".
    static std::string resolveFolderSetting(const std::string& value,
                                            const std::string& programFolder,
                                            const std::string& defaultFolder);
};

// Makes sure a folder path ends with "/".
std::string withTrailingSlash(std::string folder);

}  // namespace velvane
