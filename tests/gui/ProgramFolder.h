#pragma once
#include <memory>
#include <string>

#include "gtk/GtkProgram.h"

namespace velvane::gui {

// A temporary program folder for one test: Resource/ and Language/ from the build, an empty
// User/ with a settings file that has the first-start questions answered, and a private runtime
// folder for the instance marker. Removed with the object.
class ProgramFolder {
  public:
    ProgramFolder();
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    const std::string& path() const { return path_; }  // ends with "/"
    const std::string& runtimeFolder() const { return runtime_; }
    std::string settingsFile() const { return path_ + "User/VelvaneBrowser.ini"; }

    void setSetting(const std::string& key, int value, const std::string& section = "Settings");
    int setting(const std::string& key, int fallback = -99,
                const std::string& section = "Settings") const;
    std::string writeFile(const std::string& name, const std::string& text) const;
    // Options to run the whole program in the test process on this folder: its own instance
    // folder, nothing of the engine kept on disk, the extension from the build.
    GtkProgram::Options programOptions() const;
    // The whole program started on this folder with an optional file or address argument.
    std::unique_ptr<GtkProgram> startProgram(const std::string& argument = {}) const;

  private:
    std::string root_;
    std::string path_;
    std::string runtime_;
};

}  // namespace velvane::gui
