#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/language/DialogTranslator.h"

namespace velvane {

class Language;
struct AppSettings;

// A setting by its place in the main settings file.
struct SettingKey {
    std::string section;
    std::string key;
    bool operator==(const SettingKey&) const = default;
};

// One page of the options dialog without a toolkit: it shows values taken from the settings,
// checks what the user entered and puts the page's values into the settings being edited.
class OptionsPage {
  public:
    virtual ~OptionsPage() = default;

    // The page's texts in the language given: its caption is the page list's entry.
    virtual TranslatableDialog dialog(const Language& language) const = 0;
    // The message to show when a value cannot be stored, nothing when all can.
    virtual std::optional<std::string> validate() const { return std::nullopt; }
    // The page's values into the settings being edited (called only after validate passed).
    virtual void store(AppSettings& edited) const = 0;
    // Every setting a control of this page edits.
    virtual std::vector<SettingKey> boundSettings() const = 0;
};

}  // namespace velvane
