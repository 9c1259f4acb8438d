/*
 * Test helper that gives each test its own temporary folder, plus raw put and get that bypass
 * IniFile so tests can set up or inspect exact file bytes.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "app/settings/IniCache.h"

namespace velvane {

// A fresh folder for one test, removed afterwards. Clears the INI cache so no test sees a file
// parsed by another.
class IniTestFolder {
  public:
    IniTestFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velvane-ini-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in place and returns the created path.
        path_ = ::mkdtemp(pattern.data());
        IniCache::instance().clear();
    }
    ~IniTestFolder() {
        std::error_code ignored;
        // Owner permissions are restored first so a folder a test locked can still be emptied;
        // errors are ignored.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
        IniCache::instance().clear();
    }
    IniTestFolder(const IniTestFolder&) = delete;
    IniTestFolder& operator=(const IniTestFolder&) = delete;

    std::string file(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

    static void put(const std::string& path, const std::string& bytes) {
        // trunc replaces any old content, and binary mode writes the bytes unchanged.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    static std::optional<std::string> get(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // nullopt when the file cannot be opened, which tests use to mean there is no file.
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

  private:
    std::string path_;
};

}  // namespace velvane
