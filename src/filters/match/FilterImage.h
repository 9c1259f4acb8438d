#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace velvane {

// The parts of a compiled filter image.
enum class FilterSection : std::uint32_t {
    Strings = 1,
    SiteHashes,
    NetworkRules,
    PublicSuffixes,
    CosmeticRules,
    GenericStyleSheet,
    ConditionalGeneric,
    Stats,
    // Token tables, four parts each (slots, bits, filed rule ids, rules tried for every address),
    // from this base on: base + 4 * table + part.
    TokenTables = 64,
};

// A compiled filter list as one block of bytes: a header, a table of sections and the sections,
// each 8-byte aligned. Written once after compiling, then read in place, whether it was built in
// this process or mapped from the cache file that every web process shares. Opening checks the
// header, a checksum over the whole block and that every section lies inside it, so a damaged
// file is refused rather than read.
class FilterImage {
  public:
    static constexpr std::uint32_t kVersion = 2;

    class Writer {
      public:
        template <typename T>
        void add(FilterSection id, const std::vector<T>& items) {
            static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= 8);
            addBytes(id, std::string_view(reinterpret_cast<const char*>(items.data()),
                                          items.size() * sizeof(T)));
        }
        void addBytes(FilterSection id, std::string_view bytes);
        // The whole image.
        std::vector<std::uint64_t> finish() const;

      private:
        struct Pending {
            FilterSection id;
            std::string bytes;
        };
        std::vector<Pending> sections_;
    };

    // Null when the words are no whole, undamaged image of this version.
    static std::shared_ptr<const FilterImage> fromWords(std::vector<std::uint64_t> words);
    // The file mapped read-only; null when it is missing, unreadable or damaged.
    static std::shared_ptr<const FilterImage> fromFile(const std::string& path);

    ~FilterImage();
    FilterImage(const FilterImage&) = delete;
    FilterImage& operator=(const FilterImage&) = delete;

    // A section read as items of T (empty when the image has none or its size does not fit T).
    template <typename T>
    std::span<const T> section(FilterSection id) const {
        const std::string_view raw = bytes(id);
        if (raw.size() % sizeof(T) != 0) return {};
        return {reinterpret_cast<const T*>(raw.data()), raw.size() / sizeof(T)};
    }
    std::string_view bytes(FilterSection id) const;
    std::string_view whole() const { return {data_, size_}; }

  private:
    FilterImage() = default;
    bool check();

    std::vector<std::uint64_t> owned_;
    void* mapped_ = nullptr;
    const char* data_ = nullptr;
    std::size_t size_ = 0;
    struct Range {
        std::uint32_t id;
        std::size_t offset;
        std::size_t size;
    };
    std::vector<Range> ranges_;
};

}  // namespace velvane
