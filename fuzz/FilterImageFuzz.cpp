// A compiled filter image whose sections hold anything: the checksum is right (as for a file
// someone wrote on purpose), so only the checks of the records stand between the bytes and the
// lookups. Opening must refuse or give readers that never read outside the image.
// Input: sections, each a one-byte id, a two-byte length and that many bytes.
#include <cstdint>
#include <string>
#include <string_view>

#include "filters/match/ElementHiding.h"
#include "filters/match/FilterImage.h"
#include "filters/match/FilterImageLayout.h"
#include "filters/match/NetworkFilter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velvane;
    FilterImage::Writer writer;
    std::size_t at = 0;
    while (at + 3 <= size) {
        const std::uint32_t id = data[at];
        const std::size_t length = data[at + 1] | (std::size_t{data[at + 2]} << 8);
        at += 3;
        const std::size_t taken = std::min(length, size - at);
        // Ids 0-63 name the plain sections, the rest the parts of the token tables.
        writer.addBytes(static_cast<FilterSection>(id < 64 ? id % 9 : 64 + (id - 64) % 32),
                        std::string_view(reinterpret_cast<const char*>(data + at), taken));
        at += taken;
    }
    const auto image = FilterImage::fromWords(writer.finish());
    if (!image) return 0;
    if (auto network = NetworkFilter::open(image)) {
        for (const char* address : {"https://ads.example.com/banner/1.gif", "http://a.b/"})
            (void)network->decide(
                network->request(address, "https://www.example.co.uk/", RequestType::Image));
        (void)network->hidingOn("https://www.example.com/");
    }
    if (auto hiding = ElementHiding::open(image)) {
        (void)hiding->genericStyleSheet();
        (void)hiding->siteStyleSheet("www.example.com", true);
    }
    return 0;
}
