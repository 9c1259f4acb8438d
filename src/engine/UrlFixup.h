#pragma once
#include <string>

namespace velvane {

// Gives an address typed or stored without a scheme the one its user meant, before it reaches the
// page engine, which loads nothing without one: host names and host:port addresses get
// "http://", absolute local paths get "file://". Addresses that already carry a scheme are
// returned unchanged.
class UrlFixup {
  public:
    static std::string apply(const std::string& address);

    // True when the text starts with "scheme:" and the part after the colon is not a port number
    // (so "localhost:8080" has no scheme while "mailto:x" and "about:blank" have one).
    static bool hasScheme(const std::string& address);

    // "file://" followed by the path, with every byte that may not stand in a URL path
    // percent-encoded (spaces, "%", "#", "?", bytes above 127, ...).
    static std::string fileUrlFromPath(const std::string& absolutePath);
};

}  // namespace velvane
