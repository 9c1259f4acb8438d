#pragma once
#include <string>
#include <vector>

#include "ui/options/OptionsPage.h"

namespace velvane {

// One list of typed entries on the page of typed addresses and keywords.
class TypedEntryList {
  public:
    explicit TypedEntryList(std::vector<std::string> entries) : entries_(std::move(entries)) {}

    const std::vector<std::string>& entries() const { return entries_; }
    bool changed() const { return changed_; }
    // "Delete Selected": every row given; the row to show as current next (-1 none).
    int removeRows(std::vector<int> rows);
    // "Delete Current": the current row; the row now at its place (or the new last) next.
    int removeRow(int row);
    void removeAll();
    // "Edit" in place: an empty text removes the row; false when nothing changed.
    bool edit(int row, const std::string& text);

  private:
    std::vector<std::string> entries_;
    bool changed_ = false;
};

// The option page of typed addresses and keywords: the address bar's typed addresses and the
// search box's keywords, each with Delete Selected, Delete Current, Delete All and Edit. Nothing
// here is a setting; the options dialog's OK hands changed lists to their owners.
class TypedEntriesPage : public OptionsPage {
  public:
    static constexpr const char* kSection = "DialogDeleteProp";
    static constexpr std::size_t kMaxEntryLength = 259;
    enum Control {
        kAddressGroup = 1000,
        kKeywordGroup,
        kDeleteSelected,
        kDeleteCurrent,
        kDeleteAll,
        kEdit,
    };

    TypedEntriesPage(std::vector<std::string> addresses, std::vector<std::string> keywords)
        : addresses_(std::move(addresses)), keywords_(std::move(keywords)) {}

    TypedEntryList& addresses() { return addresses_; }
    TypedEntryList& keywords() { return keywords_; }
    const TypedEntryList& addresses() const { return addresses_; }
    const TypedEntryList& keywords() const { return keywords_; }

    TranslatableDialog dialog(const Language& language) const override;
    void store(AppSettings&) const override {}
    std::vector<SettingKey> boundSettings() const override { return {}; }

  private:
    TypedEntryList addresses_;
    TypedEntryList keywords_;
};

}  // namespace velvane
