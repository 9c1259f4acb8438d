#pragma once
#include <array>

#include "app/language/DialogTranslator.h"

#include "tools/CleanKinds.h"

namespace velvane {

// The Clean All dialog's check boxes, one per kind in cleaning order, started from a bit set.
class CleanAllModel {
  public:
    // Control ids of the dialog: the check boxes are kFirstCheckId + the kind's position.
    static constexpr int kGroupId = 1100;
    static constexpr int kFirstCheckId = 1101;
    static constexpr int kSelectAllId = 1110;
    static constexpr int kSelectNoneId = 1111;

    explicit CleanAllModel(int mask);

    bool checked(CleanKind kind) const { return checked_[static_cast<std::size_t>(kind)]; }
    void setChecked(CleanKind kind, bool on) { checked_[static_cast<std::size_t>(kind)] = on; }
    void selectAll() { checked_.fill(true); }
    void selectNone() { checked_.fill(false); }
    // The bit set of the checked boxes.
    int mask() const;

    // The dialog's texts ("Clean All", section DialogCleanAll) in the language.
    static TranslatableDialog dialog(const Language& language);

  private:
    std::array<bool, 7> checked_{};
};

}  // namespace velvane
