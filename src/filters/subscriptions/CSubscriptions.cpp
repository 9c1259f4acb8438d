/*
 * Keeps the user's filter subscriptions, brings each list's copy up to date one at a time, and
 * compiles the enabled copies into one filter image that it passes to the request filter. An
 * update runs along a queue. update puts a name in queue_, and startNext makes the front entry
 * current_ and either downloads it or uses the local file. install reads and checks the text on a
 * background thread, then finishAttempt records the outcome and calls startNext again. rebuild
 * runs one background compile at a time, and a request made during one sets compileAgain_. Each
 * completion callback holds a weak_ptr to alive_ and returns early once this object is gone.
 */
#include "filters/subscriptions/CSubscriptions.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/AppSettings.h"
#include "app/settings/AtomicFile.h"
#include "filters/RequestFilterSync.h"
#include "filters/match/FilterImage.h"
#include "filters/subscriptions/SubscriptionImageBuild.h"
#include "platform/Log.h"
#include "platform/PlatformServices.h"
#include "text/TextFunctions.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"

namespace velvane {
namespace {

// Paired with this in TimerKey; the destructor kills the same key, so the repeating updateOldLists
// callback, which captures this, cannot fire after destruction.
constexpr int kScheduleTimer = 1;

// At most limit bytes of the file; nothing when it cannot be read, and tooLarge set when it
// holds more.
std::optional<std::string> readAtMost(const std::string& path, std::uint64_t limit,
                                      bool& tooLarge) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // One byte past the limit tells a file of exactly limit bytes (gcount == limit, not too large)
    // from a longer one (gcount == limit + 1); the buffer is allocated at full size up front.
    std::string text(limit + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Only bad() counts as failure: a file shorter than the buffer sets failbit and eofbit, which
    // is the normal end.
    if (in.bad()) return std::nullopt;
    text.resize(static_cast<std::size_t>(in.gcount()));
    tooLarge = text.size() > limit;
    return text;
}

// An unopenable file gives an empty vector; lines come without their newline.
std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Puts value in place of each "%1" of the string with this id.
std::string withNumber(int id, const std::string& value) {
    return replaceAll(str(id), "%1", value);
}

std::string listProblemText(ListTextProblem problem) {
    switch (problem) {
        case ListTextProblem::None:
            return {};
        case ListTextProblem::Empty:
            return str(ids::SubscriptionListEmpty);
        case ListTextProblem::WebPage:
            return str(ids::SubscriptionWebPage);
        case ListTextProblem::NotText:
            return str(ids::SubscriptionNotText);
        case ListTextProblem::NoRules:
            return str(ids::SubscriptionNoRules);
    }
    return {};
}

std::string fetchFailureText(const ListFetchResult& result, const ListFetchRequest& request) {
    switch (result.outcome) {
        case ListFetchOutcome::Fetched:
            return {};
        case ListFetchOutcome::NotStarted:
            return str(ids::SubscriptionNotStarted);
        case ListFetchOutcome::CannotName:
            return str(ids::SubscriptionCannotName);
        case ListFetchOutcome::TooLarge:
            // Whole megabytes, rounded down: kMaxListBytes of 30 MiB gives "30".
            return withNumber(ids::SubscriptionTooLarge,
                              std::to_string(request.maxBytes / (1024 * 1024)));
        case ListFetchOutcome::TimedOut:
            return withNumber(ids::SubscriptionNoAnswer, std::to_string(request.timeoutSeconds));
        case ListFetchOutcome::HttpStatus:
            return withNumber(ids::SubscriptionServerAnswered, result.detail);
        case ListFetchOutcome::Failed:
            // A failure with no detail gets the generic message.
            return result.detail.empty()
                       ? str(ids::SubscriptionDownloadFailed)
                       : withNumber(ids::SubscriptionDownloadFailedBecause, result.detail);
    }
    return {};
}

// What an image is built from, checked against the image at start.
struct CompileInput {
    // The three vectors are parallel: entry i of each belongs to the same enabled, fetched
    // subscription, and the build result's counts come back in this order.
    std::vector<std::string> fileNames;
    std::vector<std::string> paths;
    std::vector<std::string> samplePaths;
};

}  // namespace

CSubscriptions::CSubscriptions(PlatformServices& platform, const AppSettings& settings,
                               std::string userFolder, RequestFilterSync& requestFilter)
    : platform_(platform),
      settings_(settings),
      store_(std::move(userFolder)),
      requestFilter_(requestFilter) {}

// Only the timer needs killing; pending background callbacks see alive_ expire with this object.
CSubscriptions::~CSubscriptions() {
    const TimerKey timer{this, kScheduleTimer};
    if (platform_.scheduler.hasTimer(timer)) platform_.scheduler.killTimer(timer);
}

void CSubscriptions::registerCommands(CommandTable& commands) {
    // The command is usable only after load and while at least one subscription exists.
    commands.registerCommand(
        cmd::UpdateFilterSubscriptions, [this] { updateAll(); },
        [this] { return loaded_ && !subscriptions_.empty(); });
}

Subscription* CSubscriptions::find(const std::string& fileName) {
    for (Subscription& subscription : subscriptions_)
        if (subscription.fileName == fileName) return &subscription;
    return nullptr;
}

std::vector<std::string> CSubscriptions::skippedSamples(const std::string& fileName) const {
    const auto found = samples_.find(fileName);
    return found == samples_.end() ? std::vector<std::string>{} : found->second;
}

bool CSubscriptions::isUpdating(const std::string& fileName) const {
    // Matches the list being fetched now or any queued one; update uses the same test to skip
    // duplicates.
    return current_ == fileName ||
           std::find(queue_.begin(), queue_.end(), fileName) != queue_.end();
}

void CSubscriptions::save() {
    if (!store_.save(subscriptions_))
        Log::warning("CSubscriptions", "Subscriptions.ini could not be written");
}

void CSubscriptions::notifyListChanged() {
    if (hooks.listChanged) hooks.listChanged();
}

void CSubscriptions::status(const std::string& text) {
    platform_.frame.setStatusText(text);
}

// A fingerprint of the copies an image would be built from, one "name:size:seconds.nanoseconds;"
// per enabled, fetched list in list order. A copy missing on disk is left out; the result is empty
// when none qualifies.
std::string CSubscriptions::copiesNow() const {
    std::string source;
    for (const Subscription& subscription : subscriptions_) {
        if (!subscription.enabled || subscription.lastUpdate == 0) continue;
        struct stat info {};
        if (::stat(store_.copyPath(subscription).c_str(), &info) != 0) continue;
        source += subscription.fileName + ":" + std::to_string(info.st_size) + ":" +
                  std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) +
                  ";";
    }
    return source;
}

// ---- start

void CSubscriptions::load() {
    // Set first, so a second call does nothing.
    if (loaded_) return;
    loaded_ = true;
    subscriptions_ = store_.load();
    const std::string copies = copiesNow();
    // The sample paths are gathered here because the background work receives only copied strings,
    // not store_.
    std::vector<std::pair<std::string, std::string>> samplePaths;
    for (const Subscription& subscription : subscriptions_)
        samplePaths.emplace_back(subscription.fileName, store_.samplesPath(subscription));
    std::weak_ptr<bool> alive = alive_;

    // The first schedule check runs at once, then every kCheckPeriodMs (30 minutes).
    const auto finishStart = [this] {
        updateOldLists();
        platform_.scheduler.setTimer(TimerKey{this, kScheduleTimer}, kCheckPeriodMs,
                                     [this] { updateOldLists(); });
    };
    // No enabled, fetched copy: there is no image to map or build.
    if (copies.empty()) {
        finishStart();
        return;
    }
    // The image on disk serves when it was built from exactly these copies; mapping it reads
    // the whole file for its checksum, so that too happens off this thread.
    const bool reuse = copies == store_.imageSource();
    // The copies differ from what the saved image was built from, so it is compiled anew.
    if (!reuse) {
        rebuild();
        finishStart();
        return;
    }
    struct Loaded {
        std::shared_ptr<const FilterImage> image;
        std::map<std::string, std::vector<std::string>> samples;
    };
    auto loaded = std::make_shared<Loaded>();
    const std::string imagePath = store_.imagePath();
    platform_.background.run(
        [loaded, imagePath, samplePaths] {
            loaded->image = FilterImage::fromFile(imagePath);
            for (const auto& [name, path] : samplePaths) loaded->samples[name] = readLines(path);
        },
        [this, alive, loaded] {
            // Destroyed meanwhile: nothing is touched.
            if (alive.expired()) return;
            // The file could not be mapped; rebuild compiles it again from the copies.
            if (!loaded->image) {
                Log::warning("CSubscriptions", "the filter image was refused; compiling again");
                rebuild();
                return;
            }
            samples_ = std::move(loaded->samples);
            takeImage(loaded->image);
        });
    // The schedule starts without waiting for the image to be mapped.
    finishStart();
}

// ---- adding and removing

std::optional<std::string> CSubscriptions::addAddress(const std::string& address) {
    Subscription subscription;
    subscription.source = trimmed(address);
    if (!subscription.isAddress() || subscription.source.size() <= 8 ||
        subscription.source.find_first_of(" \t\r\n") != std::string::npos)
        return withNumber(ids::SubscriptionAddressRefused, subscription.source);
    // The address serves as title until a fetched list supplies its own "! Title:".
    subscription.title = subscription.source;
    return add(std::move(subscription));
}

std::optional<std::string> CSubscriptions::addFile(const std::string& path) {
    struct stat info {};
    // Only an existing, regular, readable file is taken; nothing is added otherwise.
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        ::access(path.c_str(), R_OK) != 0)
        return withNumber(ids::SubscriptionFileUnreadable, path);
    Subscription subscription;
    subscription.source = path;
    const std::size_t slash = path.rfind('/');
    // The last path component, e.g. "/tmp/lists/easy.txt" gives "easy.txt".
    subscription.title = slash == std::string::npos ? path : path.substr(slash + 1);
    return add(std::move(subscription));
}

std::optional<std::string> CSubscriptions::add(Subscription subscription) {
    for (const Subscription& existing : subscriptions_)
        if (existing.source == subscription.source) return str(ids::SubscriptionAlreadyAdded);
    subscription.fileName = SubscriptionStore::freeFileName(subscriptions_);
    // Kept before the move empties subscription.
    const std::string fileName = subscription.fileName;
    subscriptions_.push_back(std::move(subscription));
    save();
    notifyListChanged();
    // The new entry has lastUpdate 0, so it joins the image only after this first fetch or copy
    // succeeds.
    update(fileName);
    return std::nullopt;
}

void CSubscriptions::remove(const std::string& fileName) {
    const auto found =
        std::find_if(subscriptions_.begin(), subscriptions_.end(),
                     [&](const Subscription& entry) { return entry.fileName == fileName; });
    if (found == subscriptions_.end()) return;
    // Taken before the erase: only an entry that fed the image needs a rebuild.
    const bool inImage = found->enabled && found->lastUpdate != 0;
    ::unlink(store_.copyPath(*found).c_str());
    ::unlink(store_.samplesPath(*found).c_str());
    subscriptions_.erase(found);
    samples_.erase(fileName);
    // A queued attempt is dropped. If this list is current_, its attempt continues, install's
    // callback unlinks the copy it wrote, and finishAttempt records nothing.
    queue_.erase(std::remove(queue_.begin(), queue_.end(), fileName), queue_.end());
    save();
    notifyListChanged();
    if (inImage) rebuild();
}

void CSubscriptions::setEnabled(const std::string& fileName, bool enabled) {
    Subscription* subscription = find(fileName);
    if (!subscription || subscription->enabled == enabled) return;
    subscription->enabled = enabled;
    // A list never fetched is absent from the image whether enabled or not, so no rebuild is
    // needed.
    const bool inImage = subscription->lastUpdate != 0;
    save();
    notifyListChanged();
    if (inImage) rebuild();
}

// ---- updating

void CSubscriptions::update(const std::string& fileName) {
    // Unknown names and lists already running or queued are ignored.
    if (!find(fileName) || current_ == fileName ||
        std::find(queue_.begin(), queue_.end(), fileName) != queue_.end())
        return;
    queue_.push_back(fileName);
    // A run starts only when idle; failedInRun_ counts the failures from here until the queue
    // empties.
    if (current_.empty()) {
        failedInRun_ = 0;
        startNext();
    }
}

void CSubscriptions::updateAll() {
    for (const Subscription& subscription : subscriptions_) update(subscription.fileName);
}

void CSubscriptions::updateOldLists() {
    // Zero or negative days turns the schedule off.
    if (settings_.subscriptionUpdateDays <= 0) return;
    const std::int64_t now = platform_.clock.epochSeconds();
    // For example, 7 days gives 604800 seconds.
    const std::int64_t age = settings_.subscriptionUpdateDays * kDaySeconds;
    // Only enabled address lists qualify. A never-fetched one (lastUpdate 0) is always old enough.
    // kRetrySeconds after lastAttempt keeps a failing list from being tried at every 30-minute
    // check.
    for (const Subscription& subscription : subscriptions_)
        if (subscription.enabled && subscription.isAddress() &&
            now - subscription.lastUpdate >= age && now - subscription.lastAttempt >= kRetrySeconds)
            update(subscription.fileName);
}

void CSubscriptions::startNext() {
    current_.clear();
    while (!queue_.empty() && !find(queue_.front())) queue_.pop_front();
    if (queue_.empty()) {
        // End of the run: one status line for all of it.
        status(failedInRun_ == 0
                   ? str(ids::SubscriptionsUpdated)
                   : withNumber(ids::SubscriptionsFailed, std::to_string(failedInRun_)));
        return;
    }
    current_ = queue_.front();
    queue_.pop_front();
    const Subscription& subscription = *find(current_);
    status(withNumber(ids::SubscriptionUpdating, subscription.title));
    // Lets an open page show this list as updating.
    notifyListChanged();
    // A local file is installed straight from its path; fromDownload false keeps it from being
    // deleted.
    if (!subscription.isAddress()) {
        install(current_, subscription.source, false);
        return;
    }
    ListFetchRequest request;
    request.address = subscription.source;
    // The download goes beside the copy, never over it; install writes the copy only from a text
    // that passes the checks.
    request.destination = store_.copyPath(subscription) + ".part";
    request.maxBytes = kMaxListBytes;
    request.timeoutSeconds = kFetchTimeoutSeconds;
    std::weak_ptr<bool> alive = alive_;
    platform_.listFetcher.fetch(
        request, [this, alive, fileName = current_, request](ListFetchResult result) {
            if (alive.expired()) return;
            if (result.ok()) {
                install(fileName, request.destination, true);
                return;
            }
            ::unlink(request.destination.c_str());
            finishAttempt(fileName, fetchFailureText(result, request), {}, false);
        });
}

// Reads and checks the fetched or chosen file off this thread; only a good one replaces the
// copy, written as a whole.
void CSubscriptions::install(const std::string& fileName, const std::string& from,
                             bool fromDownload) {
    const Subscription* subscription = find(fileName);
    // Removed while queued or downloading: the downloaded file goes and the queue moves on.
    if (!subscription) {
        if (fromDownload) ::unlink(from.c_str());
        startNext();
        return;
    }
    struct Outcome {
        std::string error;
        ListTextProblem problem = ListTextProblem::None;
        std::string title;
        bool installed = false;
    };
    auto outcome = std::make_shared<Outcome>();
    const std::string copy = store_.copyPath(*subscription);
    // The messages are built before the background work, so it gets only strings.
    const std::string tooLarge =
        withNumber(ids::SubscriptionTooLarge, std::to_string(kMaxListBytes / (1024 * 1024)));
    const std::string unreadable = withNumber(ids::SubscriptionFileUnreadable, from);
    const std::string notWritten = str(ids::SubscriptionNotWritten);
    std::weak_ptr<bool> alive = alive_;
    platform_.background.run(
        [=] {
            bool large = false;
            const std::optional<std::string> text = readAtMost(from, kMaxListBytes, large);
            // The downloaded file is removed whatever the outcome; a chosen local file is left
            // alone.
            if (fromDownload) ::unlink(from.c_str());
            if (!text) {
                outcome->error = unreadable;
                return;
            }
            if (large) {
                outcome->error = tooLarge;
                return;
            }
            // Checked before writing: an empty file, a web page or a text without rules leaves the
            // old copy in place.
            outcome->problem = listTextProblem(*text);
            if (outcome->problem != ListTextProblem::None) return;
            outcome->title = listTitle(*text);
            if (!AtomicFile::write(copy, *text)) {
                outcome->error = notWritten;
                return;
            }
            outcome->installed = true;
        },
        [this, alive, fileName, copy, outcome] {
            if (alive.expired()) return;
            // Removed while it was read: the copy written meanwhile goes too.
            if (!find(fileName)) ::unlink(copy.c_str());
            // A text problem gives the message; otherwise the read or write error, empty when
            // installed.
            const std::string error = outcome->problem == ListTextProblem::None
                                          ? outcome->error
                                          : listProblemText(outcome->problem);
            finishAttempt(fileName, error, outcome->title, outcome->installed);
        });
}

void CSubscriptions::finishAttempt(const std::string& fileName, const std::string& error,
                                   const std::string& title, bool installed) {
    // Nothing is recorded for a removed entry, but the queue still moves on.
    if (Subscription* subscription = find(fileName)) {
        const std::int64_t now = platform_.clock.epochSeconds();
        // Set on failure too; updateOldLists waits kRetrySeconds after it.
        subscription->lastAttempt = now;
        if (installed) {
            subscription->lastUpdate = now;
            subscription->error.clear();
            // A list without a "! Title:" keeps its current title.
            if (!title.empty()) subscription->title = title;
        } else {
            subscription->error = error;
            ++failedInRun_;
            Log::warning("CSubscriptions", subscription->source + ": " + error);
        }
        save();
        // Only an enabled list's new copy changes the image; a disabled one waits until
        // setEnabled, which rebuilds since lastUpdate is no longer 0.
        if (installed && subscription->enabled) rebuild();
        notifyListChanged();
    }
    startNext();
}

// ---- the image

void CSubscriptions::rebuild() {
    // One compile at a time: any number of requests during it collapse into one more afterwards.
    if (compiling_) {
        compileAgain_ = true;
        return;
    }
    CompileInput input;
    for (const Subscription& subscription : subscriptions_) {
        // The same choice as copiesNow, so the input and the saved source describe the same
        // copies.
        if (!subscription.enabled || subscription.lastUpdate == 0) continue;
        input.fileNames.push_back(subscription.fileName);
        input.paths.push_back(store_.copyPath(subscription));
        input.samplePaths.push_back(store_.samplesPath(subscription));
    }
    // Nothing to compile: an empty source is saved and the image is dropped.
    if (input.paths.empty()) {
        store_.saveImageSource({});
        takeImage(nullptr);
        return;
    }
    compiling_ = true;
    // Copies change only through the background work, which runs in order: what they are now
    // is what the compile reads.
    const std::string source = copiesNow();
    struct Compiled {
        ImageBuildResult result;
        std::shared_ptr<const FilterImage> image;
    };
    auto compiled = std::make_shared<Compiled>();
    const std::string imagePath = store_.imagePath();
    const std::string suffixFile = publicSuffixFile_;
    std::weak_ptr<bool> alive = alive_;
    platform_.background.run(
        [compiled, input, imagePath, suffixFile] {
            // A missing suffix list does not stop the compile; it gets an empty text.
            std::ifstream in(suffixFile, std::ios::binary);
            std::ostringstream suffixes;
            if (in)
                suffixes << in.rdbuf();
            else
                Log::warning("CSubscriptions", "no public suffix list at " + suffixFile);
            compiled->result = SubscriptionImageBuild::run(input.paths, suffixes.str(), imagePath);
            // Mapped only after a successful write.
            if (compiled->result.written) compiled->image = FilterImage::fromFile(imagePath);
            // Entry i of counts lines up with samplePaths i because run returns one count per
            // path, in order.
            for (std::size_t i = 0; i < compiled->result.counts.size(); ++i) {
                std::string lines;
                for (const std::string& sample : compiled->result.counts[i].skippedSamples)
                    lines += sample + "\n";
                AtomicFile::write(input.samplePaths[i], lines);
            }
        },
        [this, alive, compiled, input, source] {
            if (alive.expired()) return;
            compiling_ = false;
            const std::vector<ListCounts>& counts = compiled->result.counts;
            // Bounded by both sizes; entries removed during the compile are skipped.
            for (std::size_t i = 0; i < counts.size() && i < input.fileNames.size(); ++i) {
                Subscription* subscription = find(input.fileNames[i]);
                if (!subscription) continue;
                subscription->networkRules = counts[i].network;
                subscription->cosmeticRules = counts[i].cosmetic;
                subscription->skippedRules = counts[i].skipped;
                samples_[input.fileNames[i]] = counts[i].skippedSamples;
            }
            save();
            // The source is saved only with a mapped image, so after a failed write the next load
            // sees a mismatch and compiles again.
            if (compiled->image) {
                store_.saveImageSource(source);
                takeImage(compiled->image);
            } else {
                Log::warning("CSubscriptions", "the filter image could not be written");
            }
            notifyListChanged();
            // The follow-up compile reads the copies as they are now.
            if (compileAgain_) {
                compileAgain_ = false;
                rebuild();
            }
        });
}

void CSubscriptions::takeImage(std::shared_ptr<const FilterImage> image) {
    // Dropping an image when none was ever taken changes nothing and notifies no one; after that,
    // null is passed on.
    if (!image && !image_ && generation_ == 0) return;
    image_ = std::move(image);
    // Each change, clearing included, raises the generation sent with the path, and the path is
    // empty when there is no image.
    ++generation_;
    requestFilter_.setSubscriptionImage(image_ ? store_.imagePath() : std::string(), generation_);
    if (hooks.imageChanged) hooks.imageChanged();
}

}  // namespace velvane
