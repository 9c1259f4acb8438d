// Whatever a peer sends on the hand-off socket parses into a bounded request.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/InstanceChannel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto request = velvane::InstanceChannel::parse(text);
    if (request.argument.size() > velvane::InstanceChannel::MaxArgumentBytes) std::abort();
    return 0;
}
