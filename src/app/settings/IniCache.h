#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "app/settings/IniDocument.h"

namespace velvane {

// The process-wide store of parsed INI files. A file is parsed again only when its identity,
// size or time stamps changed, so reading many keys of one file one by one costs one parse plus
// a stat per key. Updates to one file are serialised, so two threads never lose each other's
// edits. Safe to use from any thread.
class IniCache {
  public:
    static IniCache& instance();

    // The current content of the file; an empty document when it is missing or unreadable.
    std::shared_ptr<const IniDocument> load(const std::string& path);

    // Applies change to the current content and writes the result atomically. Nothing is written
    // when change leaves the document as it was. False when the write failed (the file then
    // keeps its old content).
    bool update(const std::string& path, const std::function<void(IniDocument&)>& change);

    // Drops every parsed file (tests, and memory once a burst of reads is over).
    void clear();

  private:
    struct Stamp {
        std::uint64_t device = 0, inode = 0;
        std::int64_t size = 0;
        std::int64_t modifiedNs = 0, changedNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Entry {
        Stamp stamp;
        std::shared_ptr<const IniDocument> document;
        std::uint64_t lastUse = 0;
    };

    static std::string keyOf(const std::string& path);
    static bool stampOf(const std::string& path, Stamp& stamp);
    std::shared_ptr<const IniDocument> loadKeyed(const std::string& key);
    void remember(const std::string& key, const Stamp& stamp,
                  std::shared_ptr<const IniDocument> document);
    std::shared_ptr<std::mutex> writeLockFor(const std::string& key);

    std::mutex mutex_;
    std::map<std::string, Entry> entries_;
    std::map<std::string, std::shared_ptr<std::mutex>> writeLocks_;
    std::uint64_t useCounter_ = 0;
};

}  // namespace velvane
