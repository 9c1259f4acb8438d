/*
 * Gives the reference answer for content-list matching. The constructor normalises each entry once
 * and sorts it into an exact set or a wildcard list, so isAdContent only looks things up. An
 * address counts as ad content when some filter entry matches it and no unfilter entry does.
 */
#pragma once
// The content lists read the literal way, as the oracle of the index: every entry normalised
// once, then each address tries them all.
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "filters/match/ContentRule.h"

namespace velvane::fuzz {

class LiteralContentScan {
  public:
    LiteralContentScan(const std::vector<std::string>& filter,
                       const std::vector<std::string>& unfilter)
        : filter_(split(filter)), unfilter_(split(unfilter)) {}

    // The unfilter list wins: an address that both lists match returns false.
    bool isAdContent(std::string_view address) const {
        return filter_.matches(address) && !unfilter_.matches(address);
    }

  private:
    struct Lists {
        std::unordered_set<std::string> exact;
        std::vector<std::string> wildcards;
        bool matches(std::string_view address) const {
            // The address itself is not normalised here, so an exact hit needs it to equal the
            // normalised entry as a whole.
            if (exact.count(std::string(address))) return true;
            for (const std::string& entry : wildcards)
                if (matchesContentRule(entry, address)) return true;
            return false;
        }
    };
    static Lists split(const std::vector<std::string>& entries) {
        Lists lists;
        for (const std::string& raw : entries) {
            std::string entry = normaliseContentEntry(raw);
            // An entry without '*' can only match by whole-address equality. Any '*' sends it to
            // matchesContentRule instead.
            if (entry.find('*') == std::string::npos)
                lists.exact.insert(std::move(entry));
            else
                lists.wildcards.push_back(std::move(entry));
        }
        return lists;
    }
    Lists filter_;
    Lists unfilter_;
};

}  // namespace velvane::fuzz
