#pragma once
#include <array>
#include <string>
#include <vector>

#include "app/language/DialogTranslator.h"
#include "navigation/QuickKeys.h"

namespace velvane {

class Language;
class SettingsStore;

// The "Quick Key" dialog without a toolkit: the eleven keys with their addresses, a key picker,
// an address field with Update and Append, and the "F4 opens the address list" switch.
class QuickKeyDialogModel {
  public:
    static constexpr const char* kSection = "DialogKey";
    static constexpr int kListId = 1000;
    static constexpr int kKeyPickerId = 1001;
    static constexpr int kAddressLabelId = 1002;
    static constexpr int kUpdateId = 1003;
    static constexpr int kAppendId = 1004;
    static constexpr int kNoteId = 1005;
    static constexpr int kUseIeKeyId = 1006;
    static constexpr int kKeyColumnWidth = 40;

    // field: the address to start with (a tab's or a favorite's), or empty.
    QuickKeyDialogModel(const AppSettings& settings, std::string field = {});

    const std::array<std::string, QuickKeys::kCount>& addresses() const { return addresses_; }
    int pickedKey() const { return picked_; }
    int selectedRow() const { return selectedRow_; }
    std::string field;
    bool useIeKey = false;

    // A list row was selected (-1: none): its key is picked and its address shown; no row
    // clears the field.
    void selectRow(int row);
    // A key was picked: with an empty field, the key's address is shown.
    void pickKey(int key);
    // The picked key's address becomes the field's text.
    void update();
    // The field's text is added to the picked key's addresses, separated by " | ", unless the
    // key's address already holds it.
    void append();

    // OK: the addresses go to the settings and are written; `UseIeKey` only when it changed.
    void confirm(AppSettings& settings, const SettingsStore& store) const;

    TranslatableDialog dialog(const Language& language) const;
    std::vector<std::string> columnTitles(const Language& language) const;

  private:
    std::array<std::string, QuickKeys::kCount> addresses_;
    int picked_ = 0;
    int selectedRow_ = -1;
    bool initialUseIeKey_ = false;
};

}  // namespace velvane
