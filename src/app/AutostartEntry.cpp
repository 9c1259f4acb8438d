/*
 * Keeps the program's XDG autostart file. defaultFile picks where it lives, set writes it
 * atomically or deletes it, and enabled re-reads it. set succeeds only when enabled afterwards
 * agrees with the requested state.
 */
#include "app/AutostartEntry.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/settings/AtomicFile.h"

namespace velvane {
namespace fs = std::filesystem;

namespace {

// Only trailing CR and spaces go, so CRLF files compare like LF ones; leading spaces stay.
std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

std::string AutostartEntry::defaultFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    if (config && *config == '/') {
        folder = config;
    } else {
        const char* home = std::getenv("HOME");
        folder = std::string(home && *home ? home : "/tmp") + "/.config";
    }
    return folder + "/autostart/velvane.desktop";
}

bool AutostartEntry::enabled() const {
    std::ifstream in(file_);
    if (!in) return false;
    bool inEntry = false;
    bool hasExec = false;
    std::string line;
    while (std::getline(in, line)) {
        line = trimmed(line);
        if (!line.empty() && line.front() == '[') {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        if (!inEntry) continue;
        // A bare "Exec=" with no value does not count as starting a program.
        if (line.rfind("Exec=", 0) == 0 && line.size() > 5) hasExec = true;
        // Either switch-off key returns false at once, even before any Exec line is seen.
        if (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false") return false;
    }
    return hasExec;
}

// For a"b%c, the first pass gives "a\"b%%c", and the second doubles the backslash to give
// "a\\"b%%c".
std::string AutostartEntry::execValue(const std::string& executable) {
    // Desktop entry quoting: the argument in double quotes with ", `, $ and \ escaped; a
    // percent sign is a field code unless doubled.
    std::string quoted = "\"";
    for (char c : executable) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';
    // The Exec value is itself a string value, where a backslash is escaped once more.
    std::string value;
    for (char c : quoted) {
        if (c == '\\') value += '\\';
        value += c;
    }
    return value;
}

bool AutostartEntry::set(bool on) const {
    std::error_code error;
    if (!on) {
        fs::remove(file_, error);
        // Removing a missing file sets no error, so switching off twice still succeeds.
        return !error && !enabled();
    }
    // A line break in the path would end the Exec line early, so the path is refused.
    if (executable_.empty() || executable_.find_first_of("\r\n") != std::string::npos) return false;
    fs::create_directories(fs::path(file_).parent_path(), error);
    std::ostringstream entry;
    entry << "[Desktop Entry]\n"
          << "Type=Application\n"
          << "Name=VelvaneBrowser\n"
          << "Exec=" << execValue(executable_) << "\n"
          << "Terminal=false\n"
          << "X-GNOME-Autostart-enabled=true\n";
    return AtomicFile::write(file_, entry.str()) && enabled();
}

}  // namespace velvane
