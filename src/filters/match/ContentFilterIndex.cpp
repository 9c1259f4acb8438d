/*
 * Answers whether a lowercased address matches the content filter or unfilter list, giving the
 * same result as trying every entry by the content rule but with far fewer tries.
 * ContentFilterIndex::build normalises each list into a Lists. Entries without a "*" go into a
 * hash set. Wildcard entries are copied into one text buffer and split at their stars. Each
 * wildcard entry is then filed under one token that any match must contain, or else put in a
 * prefix tree, a suffix tree or a list that is always tried. A query goes through the exact set,
 * the token table, both trees and that list in turn, and stops at the first entry that matches.
 */
#include "filters/match/ContentFilterIndex.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "filters/match/AddressTokens.h"
#include "filters/match/ContentRule.h"

namespace velvane {
namespace {

// Unlike the shared table in AddressTokens.h, bytes 0x80 and up count as token bytes here. Entry
// tokens and address tokens in this file both use this table, so they split the same way.
constexpr std::array<bool, 256> makeTokenBytes() {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '%' || c >= 0x80;
    return table;
}
constexpr std::array<bool, 256> kTokenBytes = makeTokenBytes();

bool isTokenByte(char c) {
    return kTokenBytes[static_cast<unsigned char>(c)];
}

// FNV-1a. Two tokens with one hash only cost an extra rule check: every candidate entry is
// checked by the full rule before it counts.
constexpr std::uint64_t kHashStart = 14695981039346656037ull;
constexpr std::uint64_t kHashFactor = 1099511628211ull;
// This hash does not lowercase, unlike hashStep. Entries are lowercased when they are built,
// addresses must arrive lowercased, and kCommonAddressTokens is all lowercase, so equal tokens
// hash equally.
std::uint64_t hashBytes(std::string_view bytes) {
    std::uint64_t hash = kHashStart;
    for (char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * kHashFactor;
    return hash;
}

// The hash is transparent and is paired with std::equal_to<> in the exact set, so find takes a
// string_view without building a std::string for each query.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>{}(text);
    }
};

// A wildcard entry, split at its first and last "*" so that matching needs no allocation. The
// text lies in the list's one buffer of entry texts.
struct Pattern {
    std::string_view text;
    // These are the indexes of the first and last "*" in text; they are equal when the entry holds
    // only one star.
    std::uint32_t firstStar = 0;
    std::uint32_t lastStar = 0;

    std::string_view head() const { return text.substr(0, firstStar); }
    std::string_view tail() const { return text.substr(lastStar + 1); }

    // The content rule on the pre-split entry.
    bool matches(std::string_view address) const {
        const std::string_view whole = text;
        const std::string_view first = head();
        std::size_t position = 0;
        if (!first.empty()) {
            if (!address.starts_with(first)) return false;
            position = first.size();
        }
        // The middle pieces between the first and last star must appear in order, each searched
        // from where the previous one ended; empty pieces from "**" are skipped. For "a*b*c",
        // begin starts at 2, the piece "b" ends at the star at 3, and the loop stops once begin is
        // 4.
        std::size_t begin = firstStar + 1;
        while (begin <= lastStar) {
            const std::size_t star = whole.find('*', begin);
            const std::size_t length = star - begin;
            if (length != 0) {
                const std::size_t found = address.find(whole.substr(begin, length), position);
                if (found == std::string_view::npos) return false;
                position = found + length;
            }
            begin = star + 1;
        }
        const std::string_view last = tail();
        if (last.empty()) return true;
        // The tail must end the address without overlapping what was already matched. "abc*def"
        // matches "abcdef" because 6 >= 3 + 3, but "ab*bc" does not match "abc" because 3 < 2 + 2.
        return address.size() >= position + last.size() && address.ends_with(last);
    }
};

bool isCommonAddressToken(std::uint64_t hash) {
    // Built once, on the first call, and used only while building, so that a common token loses
    // against any token counted over the list alone.
    static const std::unordered_set<std::uint64_t> common = [] {
        std::unordered_set<std::uint64_t> hashes;
        for (std::string_view token : address_tokens::kCommonAddressTokens)
            hashes.insert(hashBytes(token));
        return hashes;
    }();
    return common.count(hash) != 0;
}

struct Token {
    std::uint64_t hash;
    std::size_t length;
};

// The tokens of the entry that any matching address holds as whole tokens: runs of token bytes
// with a non-token byte of the entry, or an anchored end of the address, on both sides. A run
// touching a "*" is not bounded there, since the address may carry more token bytes in its place.
std::vector<Token> boundedTokens(const Pattern& pattern) {
    std::vector<Token> tokens;
    const std::string_view text = pattern.text;
    std::size_t begin = 0;
    // Walks the pieces between stars. When the entry ends in "*", the loop runs once more over an
    // empty piece at the end and finds nothing there.
    while (begin <= text.size()) {
        std::size_t end = text.find('*', begin);
        if (end == std::string_view::npos) end = text.size();
        const bool startsAddress = begin == 0;
        const bool endsAddress = end == text.size();
        std::size_t i = begin;
        while (i < end) {
            if (!isTokenByte(text[i])) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < end && isTokenByte(text[j])) ++j;
            const bool leftBounded = i > begin || startsAddress;
            const bool rightBounded = j < end || endsAddress;
            if (leftBounded && rightBounded)
                tokens.push_back({hashBytes(text.substr(i, j - i)), j - i});
            i = j;
        }
        begin = end + 1;
    }
    // Sorting and removing duplicate hashes makes a token repeated within one entry count only
    // once in entriesWithToken.
    std::sort(tokens.begin(), tokens.end(),
              [](const Token& a, const Token& b) { return a.hash < b.hash; });
    tokens.erase(std::unique(tokens.begin(), tokens.end(),
                             [](const Token& a, const Token& b) { return a.hash == b.hash; }),
                 tokens.end());
    return tokens;
}

// Keys of bytes walked from the address's start (prefixes) or from its end (suffixes).
class ByteTree {
  public:
    // Node 0 is the root and is never a child, so child() can use 0 to mean "none". The id is
    // stored at the node reached after the whole key, so walk reports it only once the address
    // holds the full key at its start (or end).
    void add(std::string_view key, bool fromEnd, std::uint32_t id) {
        std::uint32_t node = 0;
        for (std::size_t k = 0; k < key.size(); ++k) {
            const unsigned char byte =
                static_cast<unsigned char>(fromEnd ? key[key.size() - 1 - k] : key[k]);
            const std::uint32_t next = child(node, byte);
            if (next != 0) {
                node = next;
                continue;
            }
            nodes_.emplace_back();
            const auto created = static_cast<std::uint32_t>(nodes_.size() - 1);
            nodes_[node].children.emplace_back(byte, created);
            node = created;
        }
        nodes_[node].ids.push_back(id);
    }

    // Calls found(id) for every key that starts (or ends) the address, until it returns true.
    template <typename Found>
    bool walk(std::string_view address, bool fromEnd, Found&& found) const {
        // Only the root exists, so no key was added.
        if (nodes_.size() == 1) return false;
        std::uint32_t node = 0;
        for (std::size_t k = 0; k < address.size(); ++k) {
            const unsigned char byte =
                static_cast<unsigned char>(fromEnd ? address[address.size() - 1 - k] : address[k]);
            node = child(node, byte);
            // No key continues with this byte, so no longer key can start the address either.
            if (node == 0) return false;
            for (std::uint32_t id : nodes_[node].ids)
                if (found(id)) return true;
        }
        return false;
    }

    bool empty() const { return nodes_.size() == 1; }

  private:
    struct Node {
        std::vector<std::pair<unsigned char, std::uint32_t>> children;
        std::vector<std::uint32_t> ids;
    };

    std::uint32_t child(std::uint32_t node, unsigned char byte) const {
        for (const auto& [key, next] : nodes_[node].children)
            if (key == byte) return next;
        return 0;
    }

    // Starts with the root node alone, which empty() and walk rely on.
    std::vector<Node> nodes_ = std::vector<Node>(1);
};

}  // namespace

struct ContentFilterIndex::Lists {
    // Holds the entries without "*", kept whole after normalising.
    std::unordered_set<std::string, StringHash, std::equal_to<>> exact;
    std::string texts;  // the wildcard entries one after the other; never changed after build
    // These are views into texts, so texts must stay unchanged once the patterns are made.
    std::vector<Pattern> patterns;

    // Open addressing on the token hash; a slot names a run of filed entry ids.
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t begin = 0;
        std::uint32_t count = 0;  // 0: free slot
    };
    std::vector<Slot> slots;
    std::size_t slotMask = 0;
    // One bit per token hash, small enough to stay in the cache: most address tokens file no
    // entry, and the bit tells so without touching the larger slot table.
    std::vector<std::uint64_t> tokenBits;
    std::size_t tokenBitMask = 0;
    // Entry ids grouped by token hash; the begin and count of a slot name one contiguous run of
    // this vector.
    std::vector<std::uint32_t> filed;

    ByteTree prefixes;
    ByteTree suffixes;
    // Holds entries with no bounded token, no head and no tail, such as "*banner*"; every query
    // tries all of them.
    std::vector<std::uint32_t> alwaysTried;
    Stats stats;

    void build(const std::vector<std::string>& entries);
    bool matches(std::string_view address) const;

  private:
    bool mayHoldToken(std::uint64_t hash) const {
        // Uses the upper 32 bits of the hash, while the slot table uses the lower bits, so the two
        // tests draw on different bits.
        const std::size_t bit = static_cast<std::size_t>(hash >> 32) & tokenBitMask;
        return (tokenBits[bit >> 6] >> (bit & 63)) & 1;
    }
    const Slot* findSlot(std::uint64_t hash) const {
        std::size_t at = static_cast<std::size_t>(hash) & slotMask;
        // Linear probing ends at a free slot. Build keeps the table at most half full, so a free
        // slot always exists.
        while (slots[at].count != 0) {
            if (slots[at].hash == hash) return &slots[at];
            at = (at + 1) & slotMask;
        }
        return nullptr;
    }
    bool matchesByToken(std::string_view address) const;
};

void ContentFilterIndex::Lists::build(const std::vector<std::string>& entries) {
    // Offsets are collected first rather than views, because appending to texts may reallocate it
    // and leave earlier views dangling. The views are made only after the last append and
    // shrink_to_fit.
    std::vector<std::pair<std::size_t, std::size_t>> placed;  // offset and size in texts
    for (const std::string& raw : entries) {
        std::string entry = normaliseContentEntry(raw);
        const std::size_t firstStar = entry.find('*');
        if (firstStar == std::string::npos) {
            exact.insert(std::move(entry));
            ++stats.exact;
        } else if (entry == "*") {
            ++stats.neverMatching;
        } else {
            placed.emplace_back(texts.size(), entry.size());
            texts += entry;
        }
    }
    texts.shrink_to_fit();
    patterns.reserve(placed.size());
    for (const auto& [offset, size] : placed) {
        const std::string_view text = std::string_view(texts).substr(offset, size);
        patterns.push_back({text, static_cast<std::uint32_t>(text.find('*')),
                            static_cast<std::uint32_t>(text.rfind('*'))});
    }

    // File each entry under its rarest bounded token, counted over the whole list.
    std::vector<std::vector<Token>> tokensOf;
    tokensOf.reserve(patterns.size());
    std::unordered_map<std::uint64_t, std::uint32_t> entriesWithToken;
    for (const Pattern& pattern : patterns) {
        tokensOf.push_back(boundedTokens(pattern));
        for (const Token& token : tokensOf.back()) ++entriesWithToken[token.hash];
    }
    std::vector<std::pair<std::uint64_t, std::uint32_t>> tokenAndId;
    for (std::uint32_t id = 0; id < patterns.size(); ++id) {
        const Token* best = nullptr;
        std::uint64_t bestCount = 0;
        for (const Token& token : tokensOf[id]) {
            std::uint64_t count = entriesWithToken[token.hash];
            if (isCommonAddressToken(token.hash)) count += patterns.size();
            // The rarest token wins: its count is the number of entries holding it, plus the
            // number of all patterns if it is a common token, so a common token loses to any
            // other. Ties go to the longer token. With 1000 patterns, "com" held by 3 entries
            // counts 1003 and loses to "ads" held by 40.
            if (best == nullptr || count < bestCount ||
                (count == bestCount && token.length > best->length)) {
                best = &token;
                bestCount = count;
            }
        }
        // An entry with no bounded token falls back to its head (prefix tree), otherwise its tail
        // (suffix tree), otherwise the always-tried list.
        if (best != nullptr) {
            tokenAndId.emplace_back(best->hash, id);
            ++stats.byToken;
        } else if (!patterns[id].head().empty()) {
            prefixes.add(patterns[id].head(), false, id);
            ++stats.byPrefix;
        } else if (!patterns[id].tail().empty()) {
            suffixes.add(patterns[id].tail(), true, id);
            ++stats.bySuffix;
        } else {
            alwaysTried.push_back(id);
            ++stats.alwaysTried;
        }
    }

    // Sorting puts equal hashes side by side, so each hash's ids become one run in filed and the
    // distinct hashes can be counted in one pass.
    std::sort(tokenAndId.begin(), tokenAndId.end());
    std::size_t distinct = 0;
    for (std::size_t i = 0; i < tokenAndId.size(); ++i)
        if (i == 0 || tokenAndId[i].first != tokenAndId[i - 1].first) ++distinct;
    // With no filed entries, slots stays empty, and matches then skips the token pass instead of
    // reading empty tables.
    if (distinct == 0) return;
    // Capacity is a power of two, at least 16 and at least twice the number of distinct hashes, so
    // masking replaces modulo and probes always reach a free slot. For example, 20 hashes give 64
    // slots.
    std::size_t capacity = 16;
    while (capacity < distinct * 2) capacity *= 2;
    slots.assign(capacity, Slot{});
    slotMask = capacity - 1;
    // Gives about eight bits per distinct hash, at least 1024, also a power of two; 20 hashes give
    // 1024 bits in 16 words.
    std::size_t bits = 1024;
    while (bits < distinct * 8) bits *= 2;
    tokenBits.assign(bits / 64, 0);
    tokenBitMask = bits - 1;
    filed.reserve(tokenAndId.size());
    for (std::size_t i = 0; i < tokenAndId.size();) {
        const std::uint64_t hash = tokenAndId[i].first;
        const auto begin = static_cast<std::uint32_t>(filed.size());
        for (; i < tokenAndId.size() && tokenAndId[i].first == hash; ++i)
            filed.push_back(tokenAndId[i].second);
        std::size_t at = static_cast<std::size_t>(hash) & slotMask;
        while (slots[at].count != 0) at = (at + 1) & slotMask;
        // count is at least 1 here, and that is what marks the slot as taken.
        slots[at] = {hash, begin, static_cast<std::uint32_t>(filed.size()) - begin};
        const std::size_t bit = static_cast<std::size_t>(hash >> 32) & tokenBitMask;
        tokenBits[bit >> 6] |= std::uint64_t{1} << (bit & 63);
    }
}

bool ContentFilterIndex::Lists::matchesByToken(std::string_view address) const {
    const std::size_t size = address.size();
    std::size_t i = 0;
    while (i < size) {
        if (!isTokenByte(address[i])) {
            ++i;
            continue;
        }
        std::uint64_t hash = kHashStart;
        for (; i < size && isTokenByte(address[i]); ++i)
            hash = (hash ^ static_cast<unsigned char>(address[i])) * kHashFactor;
        // Address tokens are hashed exactly as entry tokens were. Most of them fail the bit test
        // and never touch the slot table.
        if (!mayHoldToken(hash)) continue;
        if (const Slot* slot = findSlot(hash)) {
            // A token repeated in the address tries the same entries again; the first full match
            // ends the search.
            for (std::uint32_t k = slot->begin; k < slot->begin + slot->count; ++k)
                if (patterns[filed[k]].matches(address)) return true;
        }
    }
    return false;
}

bool ContentFilterIndex::Lists::matches(std::string_view address) const {
    // The order of these checks affects only speed: a match in any part makes the answer true.
    if (!exact.empty() && exact.find(address) != exact.end()) return true;
    if (!slots.empty() && matchesByToken(address)) return true;
    // tryEntry returns true on a match, which stops each walk at the first matching entry.
    const auto tryEntry = [&](std::uint32_t id) { return patterns[id].matches(address); };
    if (prefixes.walk(address, false, tryEntry)) return true;
    if (suffixes.walk(address, true, tryEntry)) return true;
    for (std::uint32_t id : alwaysTried)
        if (patterns[id].matches(address)) return true;
    return false;
}

ContentFilterIndex::ContentFilterIndex()
    : filter_(std::make_unique<Lists>()), unfilter_(std::make_unique<Lists>()) {}
ContentFilterIndex::~ContentFilterIndex() = default;
ContentFilterIndex::ContentFilterIndex(ContentFilterIndex&&) noexcept = default;
ContentFilterIndex& ContentFilterIndex::operator=(ContentFilterIndex&&) noexcept = default;

// Both lists are built into new objects before either one is replaced, so if building throws, the
// index keeps its old lists unchanged.
void ContentFilterIndex::build(const std::vector<std::string>& filter,
                               const std::vector<std::string>& unfilter) {
    auto builtFilter = std::make_unique<Lists>();
    auto builtUnfilter = std::make_unique<Lists>();
    builtFilter->build(filter);
    builtUnfilter->build(unfilter);
    filter_ = std::move(builtFilter);
    unfilter_ = std::move(builtUnfilter);
}

bool ContentFilterIndex::isAdContent(std::string_view lowercasedAddress) const {
    // The lists are null only in an index that was moved from, and such an index answers false.
    if (!filter_ || !unfilter_) return false;
    return filter_->matches(lowercasedAddress) && !unfilter_->matches(lowercasedAddress);
}

bool ContentFilterIndex::isUnfiltered(std::string_view lowercasedAddress) const {
    return unfilter_ && unfilter_->matches(lowercasedAddress);
}

ContentFilterIndex::Stats ContentFilterIndex::filterStats() const {
    return filter_ ? filter_->stats : Stats{};
}

ContentFilterIndex::Stats ContentFilterIndex::unfilterStats() const {
    return unfilter_ ? unfilter_->stats : Stats{};
}

}  // namespace velvane
