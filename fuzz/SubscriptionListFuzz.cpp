// A subscription list's text: every line parsed, the rules compiled into an image, the image
// opened and asked. A compiled image must always open; an element-hiding selector that was
// kept must never be able to leave its style rule; no request may crash the decision.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "filters/match/ElementHiding.h"
#include "filters/match/FilterCompiler.h"
#include "filters/match/FilterImage.h"
#include "filters/match/FilterLineParser.h"
#include "filters/match/NetworkFilter.h"
#include "filters/subscriptions/SubscriptionImageBuild.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velvane;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    FilterCompiler compiler("com\nco.uk\n*.ck\n!www.ck\n");
    std::string lastLine;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(begin, end - begin);
        begin = end + 1;
        lastLine = std::string(line);
        ParsedFilterLine parsed = parseFilterLine(line);
        if (parsed.kind == ParsedFilterLine::Kind::Cosmetic) {
            if (parsed.cosmetic.selector.find_first_of("{}") != std::string::npos) std::abort();
            compiler.add(std::move(parsed.cosmetic));
        } else if (parsed.kind == ParsedFilterLine::Kind::Network) {
            compiler.add(std::move(parsed.network));
        }
    }
    (void)listTextProblem(text);
    (void)listTitle(text);

    const auto image = FilterImage::fromWords(compiler.compile());
    auto network = NetworkFilter::open(image);
    auto hiding = ElementHiding::open(image);
    if (!image || !network || !hiding) std::abort();
    for (const std::string_view address :
         {std::string_view("https://ads.example.com/banner/1.gif?x=1"),
          std::string_view("http://[::1]:8080/a^b*c"), std::string_view(lastLine)}) {
        for (const RequestType type :
             {RequestType::Script, RequestType::Document, RequestType::Popup}) {
            (void)network->decide(network->request(address, "https://www.b.co.uk/page", type));
            (void)network->decide(network->request(address, lastLine, type));
        }
    }
    (void)network->hidingOn(lastLine);
    (void)hiding->siteStyleSheet("news.example.com", true);
    return 0;
}
