/*
 * Derives the program's fixed folder and file paths from the program folder and an optional data
 * folder. It also turns folder settings into absolute paths that end in a slash.
 */
#include "app/settings/AppPaths.h"

namespace velvane {

std::string withTrailingSlash(std::string folder) {
    // Both slash kinds count as an ending; an empty folder becomes "/".
    if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += '/';
    return folder;
}

AppPaths AppPaths::forProgramFolder(const std::string& programFolder,
                                    const std::string& dataFolder) {
    AppPaths paths;
    paths.programFolder = withTrailingSlash(programFolder);
    // An empty data folder puts User/ and groups/ beside the program, while skin, Language and
    // Resource always sit under the program folder. Example: "/opt/v" gives
    // "/opt/v/User/VelvaneBrowser.ini".
    const std::string data = withTrailingSlash(dataFolder.empty() ? programFolder : dataFolder);
    paths.userFolder = data + "User/";
    paths.settingsFile = paths.userFolder + "VelvaneBrowser.ini";
    paths.formDataFile = paths.userFolder + "FormData.ini";
    paths.groupsFolder = data + "groups/";
    paths.skinFolder = paths.programFolder + "skin/";
    paths.languageFolder = paths.programFolder + "Language/";
    paths.resourceFolder = paths.programFolder + "Resource/";
    return paths;
}

std::string AppPaths::resolveFolderSetting(const std::string& value,
                                           const std::string& programFolder,
                                           const std::string& defaultFolder) {
    if (value.empty()) return withTrailingSlash(defaultFolder);
    // A leading ".\" or "./" is relative to the program folder, and backslashes in the rest become
    // '/'. Example: ".\cache\img" with "/opt/v" gives "/opt/v/cache/img/".
    if (value.size() >= 2 && value[0] == '.' && (value[1] == '\\' || value[1] == '/')) {
        std::string rest = value.substr(2);
        for (char& c : rest)
            if (c == '\\') c = '/';
        return withTrailingSlash(withTrailingSlash(programFolder) + rest);
    }
    // Any other value is kept as written, with only a trailing slash added.
    return withTrailingSlash(value);
}

}  // namespace velvane
