#pragma once
// Scratch files for the fuzz targets whose readers take a path. Every input gets a folder of its
// own, so that no reader's cache (keyed by path and time stamps) can answer from an earlier input.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace velvane::fuzz {

class ScratchFolder {
  public:
    ScratchFolder() {
        static unsigned long counter = 0;
        const auto base =
            std::filesystem::temp_directory_path() / ("velvane-fuzz-" + std::to_string(::getpid()));
        path_ = base / std::to_string(counter++);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder, ending in "/".
    std::string path() const { return path_.string() + "/"; }

    // Writes the bytes to a file of that name in the folder; its full path.
    std::string put(const std::string& name, std::string_view bytes) const {
        const std::string file = path() + name;
        std::ofstream(file, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

  private:
    std::filesystem::path path_;
};

// The input cut into pieces at a separator byte, for targets that take several texts.
inline std::vector<std::string_view> splitInput(std::string_view bytes, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = bytes.find(separator, from);
        if (at == std::string_view::npos) {
            pieces.push_back(bytes.substr(from));
            return pieces;
        }
        pieces.push_back(bytes.substr(from, at - from));
        from = at + 1;
    }
}

}  // namespace velvane::fuzz
