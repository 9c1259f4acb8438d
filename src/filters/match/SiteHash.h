#pragma once
#include <cstdint>
#include <string_view>

#include "filters/match/AddressTokens.h"

namespace velvane::site_hash {

// A host or domain name hashed from its last byte to its first, so that walking a host from
// the right gives the hash of every domain above it on the way ("com", "example.com",
// "www.example.com") without hashing any byte twice.
inline std::uint64_t of(std::string_view name) {
    std::uint64_t hash = address_tokens::kHashStart;
    for (std::size_t i = name.size(); i > 0; --i)
        hash = address_tokens::hashStep(hash, name[i - 1]);
    return hash;
}

// Calls found(start, hash) for each domain of the host from the shortest to the whole host,
// where start is the domain's first byte in host. Continues from an earlier hash when given
// one (the hash of ".*" for entity names).
template <typename Found>
void forEachDomain(std::string_view host, Found&& found,
                   std::uint64_t hash = address_tokens::kHashStart) {
    for (std::size_t i = host.size(); i > 0; --i) {
        if (host[i - 1] == '.') found(i, hash);
        hash = address_tokens::hashStep(hash, host[i - 1]);
    }
    if (!host.empty()) found(std::size_t{0}, hash);
}

}  // namespace velvane::site_hash
