#pragma once
#include <string>
#include <string_view>

#include "app/settings/IniFile.h"

namespace velvane {

// The access layer over the main settings file. Calls never fail visibly: a read of an
// unreadable file gives the default, and a failed write is reported only by the return value,
// which callers may ignore.
class SettingsStore {
  public:
    explicit SettingsStore(std::string settingsFile) : file_(std::move(settingsFile)) {}

    int readInt(std::string_view section, std::string_view key, int defaultValue) const noexcept;
    // At most 4095 bytes.
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue = {}) const noexcept;
    bool writeInt(std::string_view section, std::string_view key, int value) const noexcept;
    bool writeString(std::string_view section, std::string_view key,
                     std::string_view value) const noexcept;
    bool removeKey(std::string_view section, std::string_view key) const noexcept;

    const IniFile& file() const { return file_; }
    const std::string& path() const { return file_.path(); }

  private:
    IniFile file_;
};

}  // namespace velvane
