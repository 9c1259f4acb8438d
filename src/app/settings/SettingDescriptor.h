#pragma once
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "app/settings/AppSettings.h"

namespace velvane {

class IniDocument;

// One setting of the main settings file: where it is stored, which member of AppSettings holds
// it and when start-up reads it. The member's initial value in AppSettings is the default.
struct SettingDescriptor {
    using IntMember = int AppSettings::*;
    using TextMember = std::string AppSettings::*;

    std::string_view section;
    std::string_view key;
    std::variant<IntMember, TextMember> member;
    ReadPoint readPoint;

    void read(const SettingsStore& store, AppSettings& settings) const;
    // Sets the key in a document being edited; false when it cannot be stored.
    bool write(IniDocument& document, const AppSettings& settings) const;
    bool sameValue(const AppSettings& a, const AppSettings& b) const;
    void copyValue(AppSettings& to, const AppSettings& from) const;
};

// Every setting the application object keeps, in file-layout order.
std::span<const SettingDescriptor> settingDescriptors();

// The descriptor of key in section (names compared without regard to case), or nullptr.
const SettingDescriptor* findSetting(std::string_view key, std::string_view section = "Settings");

}  // namespace velvane
