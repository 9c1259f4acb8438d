/*
 * Writes and opens the filter image as one block of bytes. The Writer copies each section's bytes.
 * finish lays out a 32-byte header, a 24-byte entry per section and each section padded to 8
 * bytes, then fills in the checksum last and returns the block as 64-bit words. fromWords owns
 * those words, and fromFile maps a file read-only. Both run check, which tests the magic, version,
 * size, checksum and every entry's bounds, and records the ranges that bytes() later searches by
 * id.
 */
#include "filters/match/FilterImage.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace velvane {
namespace {

constexpr char kMagic[8] = {'V', 'V', 'F', 'I', 'L', 'T', 'E', 'R'};

struct Header {
    char magic[8];
    std::uint32_t version;
    std::uint32_t sectionCount;
    std::uint64_t totalBytes;
    std::uint64_t checksum;
};
static_assert(sizeof(Header) == 32);

struct SectionEntry {
    std::uint32_t id;
    std::uint32_t reserved;
    std::uint64_t offset;
    std::uint64_t size;
};
static_assert(sizeof(SectionEntry) == 24);

// Rounds up to a multiple of 8, so 13 becomes 16 and 16 stays 16.
std::size_t roundUp(std::size_t size) {
    return (size + 7) & ~std::size_t{7};
}

// A word-wise mixing hash: cheap enough to check a few megabytes at every start, and any damage
// changes it.
std::uint64_t checksumOf(const char* data, std::size_t size) {
    // The size is mixed in first, so blocks that differ only by trailing zero bytes hash
    // differently.
    std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ size;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        // memcpy reads each word without needing aligned access.
        std::memcpy(&word, data + i, 8);
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
        hash ^= hash >> 32;
    }
    // Leftover bytes (fewer than 8) are mixed one at a time.
    for (; i < size; ++i) hash = (hash ^ static_cast<unsigned char>(data[i])) * 0x100000001B3ull;
    return hash;
}

// The checksum of the header's counts and everything after the header.
std::uint64_t checksumOf(const Header& header, const char* rest, std::size_t size) {
    // The header's own checksum field is left out, so the checksum can be computed before it is
    // stored.
    const std::uint64_t counts[2] = {(std::uint64_t{header.version} << 32) | header.sectionCount,
                                     header.totalBytes};
    return checksumOf(rest, size) ^
           checksumOf(reinterpret_cast<const char*>(counts), sizeof(counts));
}

}  // namespace

void FilterImage::Writer::addBytes(FilterSection id, std::string_view bytes) {
    sections_.push_back({id, std::string(bytes)});
}

std::vector<std::uint64_t> FilterImage::Writer::finish() const {
    // Sections start after the header and the entry table. For two sections, 32 + 48 = 80, so a
    // 5-byte first section sits at 80 and the next begins at 88.
    std::size_t total = roundUp(sizeof(Header) + sections_.size() * sizeof(SectionEntry));
    std::vector<SectionEntry> entries;
    for (const Pending& pending : sections_) {
        entries.push_back({static_cast<std::uint32_t>(pending.id), 0, total, pending.bytes.size()});
        total += roundUp(pending.bytes.size());
    }
    // Zero filling keeps the padding bytes fixed, so the checksum is the same for the same
    // sections.
    std::vector<std::uint64_t> words(total / 8, 0);
    char* out = reinterpret_cast<char*>(words.data());
    if (!entries.empty())
        std::memcpy(out + sizeof(Header), entries.data(), entries.size() * sizeof(SectionEntry));
    for (std::size_t i = 0; i < sections_.size(); ++i)
        std::memcpy(out + entries[i].offset, sections_[i].bytes.data(), sections_[i].bytes.size());
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof(kMagic));
    header.version = kVersion;
    header.sectionCount = static_cast<std::uint32_t>(entries.size());
    header.totalBytes = total;
    // The entries and sections are already in place, and the counts are set, so the checksum
    // covers what is stored. The header is copied in last.
    header.checksum = checksumOf(header, out + sizeof(Header), total - sizeof(Header));
    std::memcpy(out, &header, sizeof(header));
    return words;
}

std::shared_ptr<const FilterImage> FilterImage::fromWords(std::vector<std::uint64_t> words) {
    // The constructor is private, so make_shared cannot reach it.
    std::shared_ptr<FilterImage> image(new FilterImage());
    image->owned_ = std::move(words);
    image->data_ = reinterpret_cast<const char*>(image->owned_.data());
    image->size_ = image->owned_.size() * 8;
    if (!image->check()) return nullptr;
    return image;
}

std::shared_ptr<const FilterImage> FilterImage::fromFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info {};
    void* mapped = MAP_FAILED;
    // Only regular files at least one header in size are mapped. The descriptor can be closed
    // right away because the mapping stays valid.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 32)
        mapped =
            ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (mapped == MAP_FAILED) return nullptr;
    std::shared_ptr<FilterImage> image(new FilterImage());
    image->mapped_ = mapped;
    image->data_ = static_cast<const char*>(mapped);
    image->size_ = static_cast<std::size_t>(info.st_size);
    // When the check fails, the image is destroyed here, and its destructor unmaps the file.
    if (!image->check()) return nullptr;
    return image;
}

FilterImage::~FilterImage() {
    // Images built from words have no mapping to release.
    if (mapped_ != nullptr) ::munmap(mapped_, size_);
}

bool FilterImage::check() {
    if (size_ < sizeof(Header) || size_ % 8 != 0) return false;
    Header header;
    std::memcpy(&header, data_, sizeof(header));
    // The count bound keeps the entry table inside the block before any entry is read.
    if (std::memcmp(header.magic, kMagic, sizeof(kMagic)) != 0 || header.version != kVersion ||
        header.totalBytes != size_ ||
        header.sectionCount > (size_ - sizeof(Header)) / sizeof(SectionEntry))
        return false;
    if (checksumOf(header, data_ + sizeof(Header), size_ - sizeof(Header)) != header.checksum)
        return false;
    const std::size_t tableEnd = sizeof(Header) + header.sectionCount * sizeof(SectionEntry);
    for (std::uint32_t i = 0; i < header.sectionCount; ++i) {
        SectionEntry entry;
        std::memcpy(&entry, data_ + sizeof(Header) + i * sizeof(SectionEntry), sizeof(entry));
        // Offsets must be 8-byte aligned and lie past the entry table. The size is compared
        // against size_ - offset so that adding them cannot overflow.
        if (entry.offset % 8 != 0 || entry.offset < tableEnd || entry.offset > size_ ||
            entry.size > size_ - entry.offset)
            return false;
        ranges_.push_back({entry.id, static_cast<std::size_t>(entry.offset),
                           static_cast<std::size_t>(entry.size)});
    }
    return true;
}

// This is a linear search, and the first range with the id wins. A missing section gives an empty
// view, which section<T> turns into an empty span.
std::string_view FilterImage::bytes(FilterSection id) const {
    const auto wanted = static_cast<std::uint32_t>(id);
    for (const Range& range : ranges_)
        if (range.id == wanted) return {data_ + range.offset, range.size};
    return {};
}

}  // namespace velvane
