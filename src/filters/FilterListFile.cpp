/*
 * Reads and writes Filter.ini's four lists. load reads each section up to its first gap, and each
 * save hands a copy of one kind's lists to a thread of its own. The threads share a Shared block.
 * A generation counter per kind tells a worker whether its copy is still the newest, and a writing
 * mutex lets one worker edit the file at a time. Finished workers are joined at the next save; the
 * rest are joined at waitForWrites or on destruction.
 */
#include "filters/FilterListFile.h"

#include <exception>
#include <mutex>

#include "app/settings/IniFile.h"
#include "platform/Guard.h"
#include "text/TextFunctions.h"

namespace velvane {
namespace {

struct SectionNames {
    const char* filter;
    const char* unfilter;
    const char* keyPrefix;
};
// Indexed by Kind: kPopup picks the first row and kContent the second.
constexpr SectionNames kSections[] = {{"PopFilter", "PopUnFilter", "pop"},
                                      {"UrlFilter", "UrlUnFilter", "url"}};

void writeSection(IniDocument& document, const char* section, const char* keyPrefix,
                  const std::vector<std::string>& entries) {
    // The old section is removed first so that keys past the new count do not stay behind: five
    // old keys and two new entries leave pop1 and pop2 only.
    document.removeSection(section);
    int number = 0;
    for (const std::string& entry : entries) {
        if (trimmedView(entry).empty()) continue;
        // Only kept entries are numbered, so ["a", " ", "b"] gives keys 1 and 2 with no gap.
        document.set(section, keyPrefix + std::to_string(++number), entry);
    }
}

}  // namespace

// Held by a shared pointer, so each worker lambda keeps it alive for as long as that worker runs.
struct FilterListFile::Shared {
    std::mutex mutex;
    std::uint64_t latest[2] = {0, 0};  // generation of the newest save of each kind
    std::mutex writing;                // one writer of the file at a time
};

FilterListFile::FilterListFile(std::string path)
    : path_(std::move(path)), shared_(std::make_shared<Shared>()) {}

FilterListFile::~FilterListFile() {
    waitForWrites();
}

std::string FilterListFile::pathIn(std::string_view userFolder) {
    return std::string(userFolder) + "Filter.ini";
}

FilterListContents FilterListFile::load() const {
    const IniFile file(path_);
    const auto list = [&file](const char* section, const char* prefix) {
        return file.readNumberedList(section, prefix, 1, ListEnd::MissingOrEmpty, kMaxEntryLength);
    };
    FilterListContents contents;
    contents.popupFilter = list("PopFilter", "pop");
    contents.popupUnfilter = list("PopUnFilter", "pop");
    contents.contentFilter = list("UrlFilter", "url");
    contents.contentUnfilter = list("UrlUnFilter", "url");
    return contents;
}

void FilterListFile::savePopupLists(std::vector<std::string> filter,
                                    std::vector<std::string> unfilter) {
    save(kPopup, std::move(filter), std::move(unfilter));
}

void FilterListFile::saveContentLists(std::vector<std::string> filter,
                                      std::vector<std::string> unfilter) {
    save(kContent, std::move(filter), std::move(unfilter));
}

void FilterListFile::save(Kind kind, std::vector<std::string> filter,
                          std::vector<std::string> unfilter) {
    // Stops workers_ from growing with every save made while the program runs.
    joinFinishedWorkers();
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(shared_->mutex);
        // The generation is taken before the thread starts, so the last save called gets the
        // newest generation, whatever order the workers run in.
        generation = ++shared_->latest[kind];
    }
    auto done = std::make_shared<std::atomic<bool>>(false);
    // The lists are moved into shared const copies, so the caller's vectors are released at once
    // and the lambda can run on this thread as well as on a worker.
    auto write = [shared = shared_, path = path_, kind, generation, done,
                  filter = std::make_shared<const std::vector<std::string>>(std::move(filter)),
                  unfilter =
                      std::make_shared<const std::vector<std::string>>(std::move(unfilter))] {
        {
            std::lock_guard writing(shared->writing);
            bool newest = false;
            {
                std::lock_guard lock(shared->mutex);
                // Example: saves 1 and 2 of one kind are made. If worker 2 writes first, latest is
                // 2, so worker 1 finds its copy stale and skips the write.
                newest = shared->latest[kind] == generation;
            }
            // An older copy that reaches the file after a newer one stays out of it.
            if (newest) {
                const SectionNames& names = kSections[kind];
                try {
                    // A failed write leaves the old file whole and is not reported.
                    IniFile(path).edit([&](IniDocument& document) {
                        writeSection(document, names.filter, names.keyPrefix, *filter);
                        writeSection(document, names.unfilter, names.keyPrefix, *unfilter);
                    });
                } catch (...) {
                    Log::warning("FilterListFile::save", currentFailure());
                }
            }
        }
        // Set last, after the writing lock is released, so joining a done worker does not wait for
        // the file.
        done->store(true);
    };
    try {
        // A std::thread destroyed while still joinable ends the program; with room reserved first,
        // push_back cannot throw after the thread has started.
        workers_.reserve(workers_.size() + 1);  // so that a started thread is always kept
        std::thread thread(write);
        workers_.push_back({std::move(thread), done});
    } catch (const std::exception&) {
        // No thread to be had: write on this thread rather than lose the lists.
        write();
    }
}

void FilterListFile::joinFinishedWorkers() {
    std::erase_if(workers_, [](Worker& worker) {
        if (!worker.done->load()) return false;
        worker.thread.join();
        return true;
    });
}

void FilterListFile::waitForWrites() {
    for (Worker& worker : workers_) worker.thread.join();
    workers_.clear();
}

}  // namespace velvane
