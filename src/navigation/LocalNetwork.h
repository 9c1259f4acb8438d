#pragma once
#include <string>

namespace velvane {

// The start of the addresses of this machine's local network: "http://a.b." from the first two
// numbers of the machine's IPv4 address.
class LocalNetwork {
  public:
    // Resolves the host name; empty when it cannot be read or resolved.
    static std::string prefix();
    // The prefix of one IPv4 address in dotted form; empty when it is not one.
    static std::string prefixOf(const std::string& ipv4);
};

}  // namespace velvane
