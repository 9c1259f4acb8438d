/*
 * Reads and writes the subscription list kept in Subscriptions.ini, and hands out the paths of
 * each list's copy, its skipped-rule samples and the compiled image inside the Subscriptions
 * folder. load walks numbered sections from 1 upward and stops at the first missing number. For
 * that reason save drops every old Subscription section and renumbers from 1, since a gap would
 * hide all sections after it. Every path getter goes through folder(), which creates the folder
 * before the path is handed out. The image source lives in its own "Image" section, which save
 * leaves alone because that name lacks the prefix.
 */
#include "filters/subscriptions/SubscriptionStore.h"

#include <sys/stat.h>

#include <charconv>

#include "app/settings/IniFile.h"

namespace velvane {
namespace {

constexpr std::string_view kSectionPrefix = "Subscription";

// Parses the whole value as a decimal integer. An empty value, trailing text, zero or a negative
// number all give 0, so "12x" and "-5" both read as 0.
std::int64_t readNumber(const IniFile& file, const std::string& section, std::string_view key) {
    const std::string text = file.readString(section, key);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value > 0 ? value : 0;
}

// Counts beyond the 32-bit range read as 0 instead of being truncated; 4294967297 gives 0 here,
// where a plain cast would give 1.
std::uint32_t readCount(const IniFile& file, const std::string& section, std::string_view key) {
    const std::int64_t value = readNumber(file, section, key);
    return value > 0xFFFFFFFF ? 0 : static_cast<std::uint32_t>(value);
}

// A copy's file name is ours to choose; one read from the file must not name another folder.
bool isPlainFileName(const std::string& name) {
    // Rejects empty names, any slash and any leading dot, so "..", ".hidden" and "a/b" all fail.
    // This matters because the name is appended straight to the folder path in copyPath and
    // samplesPath.
    return !name.empty() && name.find('/') == std::string::npos && name[0] != '.';
}

}  // namespace

SubscriptionStore::SubscriptionStore(std::string userFolder) : userFolder_(std::move(userFolder)) {}

std::vector<Subscription> SubscriptionStore::load() const {
    const IniFile file(userFolder_ + "Subscriptions.ini");
    std::vector<Subscription> subscriptions;
    // Reads Subscription1, Subscription2, and so on until the first number with no section;
    // sections after a gap are never reached.
    for (int n = 1;; ++n) {
        const std::string section = std::string(kSectionPrefix) + std::to_string(n);
        if (!file.hasSection(section)) break;
        Subscription subscription;
        subscription.source = file.readString(section, "Source");
        subscription.fileName = file.readString(section, "File");
        // A section without a source, or with an unusable file name, is dropped. It does not end
        // the loop, so higher numbers are still read.
        if (subscription.source.empty() || !isPlainFileName(subscription.fileName)) continue;
        subscription.title = file.readString(section, "Title");
        // A missing Enabled key counts as enabled.
        subscription.enabled = file.readInt(section, "Enabled", 1) != 0;
        subscription.lastUpdate = readNumber(file, section, "LastUpdate");
        subscription.lastAttempt = readNumber(file, section, "LastAttempt");
        subscription.networkRules = readCount(file, section, "NetworkRules");
        subscription.cosmeticRules = readCount(file, section, "CosmeticRules");
        subscription.skippedRules = readCount(file, section, "SkippedRules");
        subscription.error = file.readString(section, "Error");
        subscriptions.push_back(std::move(subscription));
    }
    return subscriptions;
}

bool SubscriptionStore::save(const std::vector<Subscription>& subscriptions) const {
    const IniFile file(userFolder_ + "Subscriptions.ini");
    // Every section whose name starts with the prefix is removed first. A shorter list therefore
    // leaves no stale sections, and the numbering restarts at 1 with no gaps, as load needs.
    return file.edit([&](IniDocument& document) {
        for (const std::string& name : document.sectionNames())
            if (name.rfind(kSectionPrefix, 0) == 0) document.removeSection(name);
        int n = 0;
        for (const Subscription& subscription : subscriptions) {
            const std::string section = std::string(kSectionPrefix) + std::to_string(++n);
            document.set(section, "Title", subscription.title);
            document.set(section, "Source", subscription.source);
            document.set(section, "File", subscription.fileName);
            document.set(section, "Enabled", subscription.enabled ? "1" : "0");
            document.set(section, "LastUpdate", std::to_string(subscription.lastUpdate));
            document.set(section, "LastAttempt", std::to_string(subscription.lastAttempt));
            document.set(section, "NetworkRules", std::to_string(subscription.networkRules));
            document.set(section, "CosmeticRules", std::to_string(subscription.cosmeticRules));
            document.set(section, "SkippedRules", std::to_string(subscription.skippedRules));
            document.set(section, "Error", subscription.error);
        }
    });
}

std::string SubscriptionStore::folder() const {
    // The result of mkdir is ignored. An existing folder makes it fail, and the path is returned
    // either way.
    const std::string path = userFolder_ + "Subscriptions/";
    ::mkdir(path.c_str(), 0700);
    return path;
}

std::string SubscriptionStore::copyPath(const Subscription& subscription) const {
    return folder() + subscription.fileName;
}

std::string SubscriptionStore::imagePath() const {
    return folder() + "filters.bin";
}

std::string SubscriptionStore::samplesPath(const Subscription& subscription) const {
    return folder() + subscription.fileName + ".skipped";
}

std::string SubscriptionStore::imageSource() const {
    // An absent key gives an empty string, which the header defines as unknown.
    return IniFile(userFolder_ + "Subscriptions.ini").find("Image", "Source").value_or("");
}

bool SubscriptionStore::saveImageSource(const std::string& source) const {
    return IniFile(userFolder_ + "Subscriptions.ini").writeString("Image", "Source", source);
}

// Tries list1.txt, list2.txt and so on, returning the first one unused; with list1.txt and
// list3.txt taken it returns list2.txt. Names are compared exactly, so names differing only in
// case count as distinct.
std::string SubscriptionStore::freeFileName(const std::vector<Subscription>& subscriptions) {
    for (int n = 1;; ++n) {
        const std::string name = "list" + std::to_string(n) + ".txt";
        bool used = false;
        for (const Subscription& subscription : subscriptions)
            used |= subscription.fileName == name;
        if (!used) return name;
    }
}

}  // namespace velvane
