#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "filters/subscriptions/Subscription.h"
#include "filters/subscriptions/SubscriptionStore.h"

namespace velvane {

class CommandTable;
class FilterImage;
class RequestFilterSync;
struct AppSettings;
struct PlatformServices;

// The filter subscriptions the user keeps: their list, their copies, fetching them by address
// (through the engine's network session) or copying them from a file, the schedule that renews
// them, and the one compiled image of the enabled copies that every web process maps. Reading,
// checking and compiling lists run as background work; the user-interface thread only keeps the
// list and hands each new image on.
class CSubscriptions {
  public:
    static constexpr std::uint64_t kMaxListBytes = 30ull * 1024 * 1024;
    static constexpr int kFetchTimeoutSeconds = 120;
    // How often the schedule is looked at, and how long a list whose fetch failed rests.
    static constexpr int kCheckPeriodMs = 30 * 60 * 1000;
    static constexpr std::int64_t kRetrySeconds = 60 * 60;
    static constexpr std::int64_t kDaySeconds = 24 * 60 * 60;
    static constexpr const char* kDefaultPublicSuffixFile =
        "/usr/share/publicsuffix/public_suffix_list.dat";

    struct Hooks {
        // The image in use changed (a new one, or none): element hiding and the popup filter
        // take it again.
        std::function<void()> imageChanged;
        // An entry changed (added, removed, fetched, counted): an open option page shows it.
        std::function<void()> listChanged;
    };

    CSubscriptions(PlatformServices& platform, const AppSettings& settings, std::string userFolder,
                   RequestFilterSync& requestFilter);
    ~CSubscriptions();
    CSubscriptions(const CSubscriptions&) = delete;
    CSubscriptions& operator=(const CSubscriptions&) = delete;

    Hooks hooks;

    void registerCommands(CommandTable& commands);
    void setPublicSuffixFile(std::string path) { publicSuffixFile_ = std::move(path); }

    // The delayed initialisation: the list, the image (taken from the disk when it was built
    // from the copies there, else compiled again), then the schedule.
    void load();
    bool loaded() const { return loaded_; }

    const std::vector<Subscription>& subscriptions() const { return subscriptions_; }
    // The first rules the last compile of this list skipped, with the reason.
    std::vector<std::string> skippedSamples(const std::string& fileName) const;
    // The image now in use, mapped in this process; null when there is none.
    std::shared_ptr<const FilterImage> image() const { return image_; }
    std::uint64_t generation() const { return generation_; }
    // Fetches or copies waiting or running.
    bool updating() const { return !queue_.empty() || !current_.empty(); }
    // This list is being fetched or copied, or waits for it.
    bool isUpdating(const std::string& fileName) const;

    // Adds a subscription and fetches or copies it at once. The message for the user when it
    // cannot be added.
    std::optional<std::string> addAddress(const std::string& address);
    std::optional<std::string> addFile(const std::string& path);
    void remove(const std::string& fileName);
    void setEnabled(const std::string& fileName, bool enabled);
    void update(const std::string& fileName);
    // "Update Filter Subscriptions": every list, enabled or not.
    void updateAll();
    // The lists older than SubscriptionUpdateDays are queued.
    void updateOldLists();

  private:
    Subscription* find(const std::string& fileName);
    std::optional<std::string> add(Subscription subscription);
    void save();
    void startNext();
    void install(const std::string& fileName, const std::string& from, bool fromDownload);
    void finishAttempt(const std::string& fileName, const std::string& error,
                       const std::string& title, bool installed);
    // Compiles the enabled copies into the image again (once more after a compile running now).
    void rebuild();
    void takeImage(std::shared_ptr<const FilterImage> image);
    // What the enabled copies on disk are now (names, sizes, times).
    std::string copiesNow() const;
    void status(const std::string& text);
    void notifyListChanged();

    PlatformServices& platform_;
    const AppSettings& settings_;
    SubscriptionStore store_;
    RequestFilterSync& requestFilter_;
    std::string publicSuffixFile_ = kDefaultPublicSuffixFile;
    std::vector<Subscription> subscriptions_;
    std::map<std::string, std::vector<std::string>> samples_;
    std::shared_ptr<const FilterImage> image_;
    std::uint64_t generation_ = 0;
    std::deque<std::string> queue_;
    std::string current_;  // the list being fetched or copied
    int failedInRun_ = 0;
    bool loaded_ = false;
    bool compiling_ = false;
    bool compileAgain_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace velvane
