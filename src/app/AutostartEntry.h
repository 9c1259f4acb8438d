#pragma once
#include <string>

namespace velvane {

// Starting with the desktop session: an XDG autostart entry for the program, created and removed
// by the option, and read back from the file as it really is.
class AutostartEntry {
  public:
    AutostartEntry(std::string file, std::string executable)
        : file_(std::move(file)), executable_(std::move(executable)) {}

    // $XDG_CONFIG_HOME/autostart/velvane.desktop ($HOME/.config when the variable is unset).
    static std::string defaultFile();

    const std::string& file() const { return file_; }
    // The entry exists, starts a program and is not switched off by the desktop's own keys.
    bool enabled() const;
    // Writes or removes the entry; false when the file could not be changed.
    bool set(bool on) const;
    // The Exec value for a program path: quoted, so spaces and quotes in it stay one argument.
    static std::string execValue(const std::string& executable);

  private:
    std::string file_;
    std::string executable_;
};

}  // namespace velvane
