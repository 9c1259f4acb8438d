#pragma once
#include <string>
#include <vector>

#include "app/language/DialogTranslator.h"
#include "filters/FilterListEditor.h"
#include "ui/options/OptionsPage.h"

namespace velvane {

class CFilterLists;
class Language;
struct AppSettings;

// The popup filter option page without a toolkit: the popup switches, the automatic popup
// filter level and the popup filter and unfilter lists.
class PopupFilterPageModel : public OptionsPage {
  public:
    static constexpr const char* kSection = "DialogPopupFilter";
    static constexpr int kKillPopId = 1203;
    static constexpr int kKillAutoWinId = 1222;
    static constexpr int kKillDupWinId = 1127;
    static constexpr int kKillListWinId = 1000;
    static constexpr int kNotConfirmId = 1223;
    static constexpr int kPlaySoundId = 1297;
    static constexpr int kFilterRefreshId = 1298;
    static constexpr int kNotFilterClickDialogId = 1299;
    static constexpr int kLevelLabelId = 1462;
    static constexpr int kLevelSliderId = 1463;
    static constexpr int kStrictId = 1464;
    static constexpr int kNormalId = 1465;
    static constexpr int kLooseId = 1466;
    static constexpr int kFilterListId = 141;
    static constexpr int kUnfilterListId = 142;

    // The slider: 80 to 160 in steps of 20, "Strict" at the low end, "Loose" at the high one.
    static constexpr int kBoundMin = 80;
    static constexpr int kBoundMax = 160;
    static constexpr int kBoundStep = 20;

    PopupFilterPageModel(const AppSettings& settings, const CFilterLists& lists);

    bool killPop;
    bool killAutoWin;
    bool killDupWin;
    bool killListWin;
    bool notConfirmPopupFilter;
    bool playPopupFilterSound;
    bool filterRefresh;
    bool notFilterClickDialog;
    FilterListEditor filterList;
    FilterListEditor unfilterList;

    // The three popup tests follow the popup filter switch; the lists and their buttons follow
    // the list filter switch.
    bool popupTestsEnabled() const { return killPop; }
    bool listsEnabled() const { return killListWin; }

    int bound() const { return bound_; }
    // A slider position: kept within the range, on a step.
    void setBound(int value);
    static int snapped(int value);

    // The page's values into the settings being edited; the slider's only when it was moved.
    void store(AppSettings& edited) const override;
    std::vector<SettingKey> boundSettings() const override;

    TranslatableDialog dialog(const Language& language) const override;

  private:
    int bound_;
    int initialBound_;
};

}  // namespace velvane
