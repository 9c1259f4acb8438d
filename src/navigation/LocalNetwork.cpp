/*
 * Finds an IPv4 address of this machine by resolving its own host name, then turns the first two
 * numbers of that address into an address prefix.
 */
#include "navigation/LocalNetwork.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

namespace velvane {

std::string LocalNetwork::prefixOf(const std::string& ipv4) {
    in_addr address{};
    if (::inet_pton(AF_INET, ipv4.c_str(), &address) != 1) return {};
    const auto* bytes = reinterpret_cast<const unsigned char*>(&address.s_addr);
    return "http://" + std::to_string(bytes[0]) + "." + std::to_string(bytes[1]) + ".";
}

std::string LocalNetwork::prefix() {
    char host[256] = {};
    // One byte is held back so the name stays terminated even if gethostname fills the buffer.
    if (::gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') return {};

    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host, nullptr, &hints, &found) != 0 || !found) return {};
    // Frees the resolved list on every return path below.
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> list(found, &::freeaddrinfo);

    // Many systems map their own name to a loopback address; a network address says more.
    std::string first;
    for (const addrinfo* entry = found; entry; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET || !entry->ai_addr) continue;
        const auto* ip = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
        char text[INET_ADDRSTRLEN] = {};
        if (!::inet_ntop(AF_INET, &ip->sin_addr, text, sizeof text)) continue;
        const std::string dotted = text;
        if (first.empty()) first = dotted;
        // The first non-loopback address wins; a loopback address is used only when no other
        // address resolves.
        if (dotted.rfind("127.", 0) != 0) return prefixOf(dotted);
    }
    return first.empty() ? std::string() : prefixOf(first);
}

}  // namespace velvane
