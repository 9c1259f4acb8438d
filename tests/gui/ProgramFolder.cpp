/*
 * Builds a throwaway program folder under /tmp for one test: program/ with User/, plus Resource/,
 * Language/ and skin/ copied from the build, and a private run/ folder, all removed by the
 * destructor. The constructor writes the settings that a first start would otherwise ask for.
 * setSetting and setting open the settings file afresh on each call, so a read after the program
 * exits sees what the program wrote. programOptions and startProgram run the program in the test
 * process on this folder.
 */
#include "ProgramFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "app/settings/IniFile.h"

namespace velvane::gui {

namespace fs = std::filesystem;

ProgramFolder::ProgramFolder() {
    char pattern[] = "/tmp/velvane-gui-XXXXXX";
    // mkdtemp replaces the XXXXXX in the array in place, so afterwards pattern holds the created
    // folder's name.
    if (!::mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
    root_ = pattern;
    path_ = root_ + "/program/";
    runtime_ = root_ + "/run";
    fs::create_directories(path_ + "User");
    // Owner-only access (0700) is what the XDG base directory rules ask of XDG_RUNTIME_DIR, which
    // ProgramProcess points at this folder.
    fs::create_directories(runtime_);
    ::chmod(runtime_.c_str(), 0700);
    for (const char* folder : {"Resource", "Language", "skin"}) {
        // With an error_code, a folder missing from the build is skipped instead of throwing.
        std::error_code error;
        fs::copy(std::string(VELVANE_BINARY_DIR) + "/" + folder, path_ + folder,
                 fs::copy_options::recursive, error);
    }
    // Answer the first-start language question and open nothing by itself.
    setSetting("UseLngFile", 0);
    setSetting("StartupMode", 6);
    setSetting("Zoomed", 0);
    // The monitor window would sit over the page where tests point and click.
    setSetting("ShowMonitor", 0, "Monitor");
    // Favourites in the test's own folder, never in the user's.
    setSetting("UseDefaultFavPath", 0);
    // A string setting written beside the integer ones; the folder itself is created next so it
    // exists when the program starts.
    IniFile(settingsFile()).writeString("Settings", "FavPath", "./Favorites/");
    fs::create_directories(path_ + "Favorites");
}

ProgramFolder::~ProgramFolder() {
    std::error_code error;
    // The error_code form keeps the destructor from throwing, even when the folder is already
    // gone.
    fs::remove_all(root_, error);
}

void ProgramFolder::setSetting(const std::string& key, int value, const std::string& section) {
    IniFile(settingsFile()).writeInt(section, key, value);
}

int ProgramFolder::setting(const std::string& key, int fallback, const std::string& section) const {
    return IniFile(settingsFile()).readInt(section, key, fallback);
}

std::string ProgramFolder::writeFile(const std::string& name, const std::string& text) const {
    // The file goes into the root, beside program/, not inside the program folder.
    const std::string file = root_ + "/" + name;
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

GtkProgram::Options ProgramFolder::programOptions() const {
    GtkProgram::Options options;
    options.programFolder = path_;
    options.instanceFolder = runtime_;
    options.ephemeralEngine = true;
    options.extensionFolder = std::string(VELVANE_BINARY_DIR) + "/lib";
    return options;
}

std::unique_ptr<GtkProgram> ProgramFolder::startProgram(const std::string& argument) const {
    auto program = std::make_unique<GtkProgram>(programOptions());
    CommandLine line;
    line.fileArgument = argument;
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function returning a value; the
    // program is returned even when start did not answer Run.
    EXPECT_EQ(program->start(line), CVelvaneApp::StartResult::Run);
    return program;
}

}  // namespace velvane::gui
