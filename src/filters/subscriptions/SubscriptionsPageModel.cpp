/*
 * Backs the Filter Subscriptions option page. It turns the subscriptions held by CSubscriptions
 * into display rows and forwards row actions to it by file name. The update-days field is kept as
 * raw text until validate and store read it. The constructor installs the listChanged hook on the
 * shared CSubscriptions and the destructor clears it; a second model would replace the first one's
 * hook. Row indexes from the view are mapped to file names through the current list on every call,
 * and an index out of range does nothing.
 */
#include "filters/subscriptions/SubscriptionsPageModel.h"

#include <algorithm>
#include <ctime>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/AppSettings.h"
#include "filters/subscriptions/CSubscriptions.h"
#include "platform/Dialogs.h"
#include "text/TextFunctions.h"
#include "ui/options/FieldOptionsPage.h"

namespace velvane {
namespace {

// Non-positive seconds mean never updated, and a failed conversion gives empty text. The
// 16-character format fits the 32-byte buffer for four-digit years.
std::string localDate(std::int64_t seconds) {
    if (seconds <= 0) return str(ids::SubscriptionNeverUpdated);
    const std::time_t when = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&when, &local)) return {};
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

}  // namespace

SubscriptionsPageModel::SubscriptionsPageModel(const AppSettings& settings,
                                               CSubscriptions& subscriptions, IDialogs& dialogs)
    : subscriptions_(subscriptions),
      dialogs_(dialogs),
      days_(std::to_string(settings.subscriptionUpdateDays)) {
    // Forwards to changed only once the view has set it.
    subscriptions_.hooks.listChanged = [this] {
        if (changed) changed();
    };
}

SubscriptionsPageModel::~SubscriptionsPageModel() {
    // Cleared because the hook captures this; a later list change must not call into a destroyed
    // model.
    subscriptions_.hooks.listChanged = nullptr;
}

const std::vector<SuggestedList>& SubscriptionsPageModel::suggestions() {
    // Built on first call and kept for the program's life. addSuggestion indexes into it, so the
    // view's suggestion index has to follow this order.
    static const std::vector<SuggestedList> lists = {
        {"EasyList", "https://easylist.to/easylist/easylist.txt"},
        {"EasyPrivacy", "https://easylist.to/easylist/easyprivacy.txt"},
        {"Fanboy's Annoyance", "https://secure.fanboy.co.nz/fanboy-annoyance.txt"},
        {"Peter Lowe's",
         "https://pgl.yoyo.org/adservers/serverlist.php?hostformat=adblockplus&mimetype=plaintext"},
    };
    return lists;
}

std::vector<SubscriptionsPageModel::Row> SubscriptionsPageModel::rows() const {
    std::vector<Row> rows;
    for (const Subscription& subscription : subscriptions_.subscriptions()) {
        Row row;
        row.enabled = subscription.enabled;
        row.title = subscription.title;
        row.source = subscription.source;
        row.lastUpdate = localDate(subscription.lastUpdate);
        // A lastUpdate of 0 means the list was never fetched, so its counts show blank rather than
        // 0.
        const bool counted = subscription.lastUpdate != 0;
        row.network = counted ? std::to_string(subscription.networkRules) : std::string();
        row.hiding = counted ? std::to_string(subscription.cosmeticRules) : std::string();
        row.skipped = counted ? std::to_string(subscription.skippedRules) : std::string();
        // While this list is being fetched, its stored error is replaced by the updating note.
        row.error = subscriptions_.isUpdating(subscription.fileName)
                        ? str(ids::SubscriptionUpdatingNow)
                        : subscription.error;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string SubscriptionsPageModel::fileNameOf(int row) const {
    const auto& list = subscriptions_.subscriptions();
    // A negative or too-large row gives an empty name, which every caller below treats as no row.
    return row >= 0 && row < static_cast<int>(list.size()) ? list[row].fileName : std::string();
}

std::vector<std::string> SubscriptionsPageModel::skippedSamples(int row) const {
    const std::string fileName = fileNameOf(row);
    // No row means no samples, without asking CSubscriptions.
    return fileName.empty() ? std::vector<std::string>{} : subscriptions_.skippedSamples(fileName);
}

bool SubscriptionsPageModel::added(const std::optional<std::string>& problem) {
    // Any problem text is shown as a warning; nullopt means the list was added.
    if (problem)
        dialogs_.messageBox(*problem, str(ids::AppTitle), MessageBox::Ok | MessageBox::IconWarning);
    return !problem;
}

bool SubscriptionsPageModel::askAddress() {
    const auto address =
        dialogs_.input(dialog(currentLanguage()).caption, str(ids::SubscriptionAddressPrompt), {});
    // Cancelling, or entering only blanks, adds nothing and shows no message. A non-blank entry is
    // passed on untrimmed.
    if (!address || trimmed(*address).empty()) return false;
    return added(subscriptions_.addAddress(*address));
}

bool SubscriptionsPageModel::askFile() {
    const std::vector<std::string> files = dialogs_.openFiles(
        str(ids::SubscriptionFileTitle), fileFilters(str(ids::SubscriptionFileFilter)), {}, false);
    if (files.empty()) return false;
    return added(subscriptions_.addFile(files.front()));
}

bool SubscriptionsPageModel::addSuggestion(int index) {
    // Out-of-range indexes add nothing.
    if (index < 0 || index >= static_cast<int>(suggestions().size())) return false;
    return added(subscriptions_.addAddress(suggestions()[index].address));
}

void SubscriptionsPageModel::remove(int row) {
    if (const std::string fileName = fileNameOf(row); !fileName.empty())
        subscriptions_.remove(fileName);
}

void SubscriptionsPageModel::update(int row) {
    if (const std::string fileName = fileNameOf(row); !fileName.empty())
        subscriptions_.update(fileName);
}

void SubscriptionsPageModel::setEnabled(int row, bool enabled) {
    if (const std::string fileName = fileNameOf(row); !fileName.empty())
        subscriptions_.setEnabled(fileName, enabled);
}

// Builds the English dialog and translates it in place when a language is active. validate reads
// the update-days caption back from this result.
TranslatableDialog SubscriptionsPageModel::dialog(const Language& language) const {
    using Kind = DialogControl::Kind;
    TranslatableDialog dialog{
        kSection,
        "Filter Subscriptions",
        {{kListGroup, Kind::Group, "Subscribed Filter Lists", {}, -1},
         {kAddAddress, Kind::Button, "Add &Address...", {}, -1},
         {kAddFile, Kind::Button, "Add &File...", {}, -1},
         {kRemove, Kind::Button, "&Remove", {}, -1},
         {kUpdateNow, Kind::Button, "&Update Now", {}, -1},
         {kUpdateDays, Kind::Static, "Update &Every Days (0: only when asked):", {}, -1},
         {kSuggestions, Kind::Static, "&Suggested Lists:", {}, -1},
         {kAddSuggestion, Kind::Button, "Add", {}, -1},
         {kSkippedRules, Kind::Group, "Skipped Rules of the Selected List", {}, -1},
         {kColumnEnabled, Kind::Static, "On", {}, -1},
         {kColumnTitle, Kind::Static, "Title", {}, -1},
         {kColumnSource, Kind::Static, "Address or File", {}, -1},
         {kColumnUpdated, Kind::Static, "Last Update", {}, -1},
         {kColumnNetwork, Kind::Static, "Network", {}, -1},
         {kColumnHiding, Kind::Static, "Hiding", {}, -1},
         {kColumnSkipped, Kind::Static, "Skipped", {}, -1},
         {kColumnError, Kind::Static, "Error", {}, -1}}};
    if (language.enabled()) DialogTranslator(language).translate(dialog);
    return dialog;
}

std::optional<std::string> SubscriptionsPageModel::validate() const {
    // Accepts whole numbers from 0 to kMaxDays (365); anything else produces the message built
    // below.
    const auto days = FieldOptionsPage::parseNumber(days_);
    if (days && *days >= 0 && *days <= kMaxDays) return std::nullopt;
    // Turns the caption into a bare field name. "Update &Every Days (0: only when asked):" loses
    // the ampersand, is cut at " (" to "Update Every Days", and then loses any trailing colons or
    // spaces.
    std::string caption;
    for (const DialogControl& control : dialog(currentLanguage()).controls)
        if (control.id == kUpdateDays) caption = control.text;
    caption.erase(std::remove(caption.begin(), caption.end(), '&'), caption.end());
    if (const auto cut = caption.find(" ("); cut != std::string::npos) caption.resize(cut);
    while (!caption.empty() && (caption.back() == ':' || caption.back() == ' ')) caption.pop_back();
    std::string message = str(ids::OptionNotANumber);
    const std::pair<const char*, std::string> values[] = {
        {"%1", caption}, {"%2", "0"}, {"%3", std::to_string(kMaxDays)}};
    // Replaces the first occurrence of %1, %2 and %3 with the caption, 0 and 365, in that order. A
    // mark absent from the template is skipped.
    for (const auto& [mark, value] : values)
        if (const auto at = message.find(mark); at != std::string::npos)
            message.replace(at, 2, value);
    return message;
}

void SubscriptionsPageModel::store(AppSettings& edited) const {
    // Unparsable text leaves the setting unchanged; the range is checked only in validate.
    if (const auto days = FieldOptionsPage::parseNumber(days_))
        edited.subscriptionUpdateDays = *days;
}

std::vector<SettingKey> SubscriptionsPageModel::boundSettings() const {
    // The single ini key this page edits.
    return {{"Settings", "SubscriptionUpdateDays"}};
}

}  // namespace velvane
