#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings/IniFile.h"

namespace velvane {

// FormData.ini: one section (a form entry) per page address plus "General". Page addresses and
// element names come from pages, so they are made storable before they become names: a page
// can never add a section or a key of its own making.
class FormDataFile {
  public:
    static constexpr const char* kGeneral = "General";
    static constexpr const char* kFillPassword = "FormFillPwd";
    static constexpr const char* kAutoSubmit = "FormAutoSubmit";

    explicit FormDataFile(std::string path) : file_(std::move(path)) {}
    const std::string& path() const { return file_.path(); }

    // The section of a page address: "]" and line breaks percent-escaped.
    static std::string sectionFor(std::string_view address);
    // The key of an element name: "=", line breaks and a leading "[" or ";" percent-escaped.
    static std::string keyFor(std::string_view name);

    // Writes a save in one atomic write: replace drops the section's earlier keys (its fill
    // password and auto-submit flag too), otherwise the entries are merged into it. The file
    // is readable by its owner only. False when it cannot be written.
    bool save(std::string_view section, const std::vector<IniEntry>& entries, bool replace) const;

    // The entry to fill a page from: its own, else the first whose root page is the page's
    // (letter case aside), else General; only entries with at least one line count.
    std::optional<std::string> entryFor(std::string_view address) const;

    std::vector<std::string> sections() const { return file_.sectionNames(); }
    std::vector<IniEntry> entries(std::string_view section) const {
        return file_.readSection(section);
    }
    std::optional<std::string> value(std::string_view section, std::string_view key) const {
        return file_.find(section, key);
    }
    bool write(std::string_view section, std::string_view key, std::string_view value) const;
    bool removeSection(std::string_view section) const { return file_.removeSection(section); }
    // Deletes the whole file; true when it is gone.
    bool removeAll() const;

  private:
    bool restrictToOwner() const;

    IniFile file_;
};

}  // namespace velvane
