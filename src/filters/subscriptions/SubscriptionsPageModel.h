#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/options/OptionsPage.h"

namespace velvane {

class CSubscriptions;
class IDialogs;

// A well-known list offered on the page; nothing is added until the user picks it.
struct SuggestedList {
    const char* name;
    const char* address;
};

// The option page "Filter Subscriptions": the subscribed lists with their counts and errors,
// adding (by address, from a file or from the suggestions), removing and updating them, the
// skipped rules of the selected list and SubscriptionUpdateDays. Changes to the lists take effect
// at once, as fetching does; only the number of days waits for OK.
class SubscriptionsPageModel : public OptionsPage {
  public:
    static constexpr const char* kSection = "DialogSubscriptionsProp";
    static constexpr int kMaxDays = 365;
    enum Control {
        kListGroup = 1000,
        kAddAddress,
        kAddFile,
        kRemove,
        kUpdateNow,
        kUpdateDays,
        kSuggestions,
        kAddSuggestion,
        kSkippedRules,
        kColumnEnabled,
        kColumnTitle,
        kColumnSource,
        kColumnUpdated,
        kColumnNetwork,
        kColumnHiding,
        kColumnSkipped,
        kColumnError,
    };

    struct Row {
        bool enabled = true;
        std::string title;
        std::string source;
        std::string lastUpdate;  // local date and time, or "never"
        std::string network;
        std::string hiding;
        std::string skipped;
        std::string error;  // or "updating..." while it is fetched
    };

    SubscriptionsPageModel(const AppSettings& settings, CSubscriptions& subscriptions,
                           IDialogs& dialogs);
    ~SubscriptionsPageModel() override;
    SubscriptionsPageModel(const SubscriptionsPageModel&) = delete;
    SubscriptionsPageModel& operator=(const SubscriptionsPageModel&) = delete;

    static const std::vector<SuggestedList>& suggestions();

    std::vector<Row> rows() const;
    std::vector<std::string> skippedSamples(int row) const;

    // "Add Address...", "Add File..." and a suggestion's "Add": the user is asked for the
    // address or file and told when it cannot be added. True when a list was added.
    bool askAddress();
    bool askFile();
    bool addSuggestion(int index);
    void remove(int row);
    void update(int row);
    void setEnabled(int row, bool enabled);

    const std::string& updateDaysText() const { return days_; }
    void setUpdateDaysText(std::string text) { days_ = std::move(text); }

    // Runs whenever the lists changed (a fetch ended, counts arrived), so the view shows them.
    std::function<void()> changed;

    TranslatableDialog dialog(const Language& language) const override;
    std::optional<std::string> validate() const override;
    void store(AppSettings& edited) const override;
    std::vector<SettingKey> boundSettings() const override;

  private:
    std::string fileNameOf(int row) const;
    // Shows problem, if any; true when there was none.
    bool added(const std::optional<std::string>& problem);

    CSubscriptions& subscriptions_;
    IDialogs& dialogs_;
    std::string days_;
};

}  // namespace velvane
