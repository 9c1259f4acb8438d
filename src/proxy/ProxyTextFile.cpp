/*
 * Converts between proxy-list text and a ProxyCategory. import parses one proxy per line and
 * merges it into the category by its stored address. exportText writes the entries back in the
 * same "address@PROTOCOL#name" form. A non-HTTP protocol travels in the stored address as a
 * lowercase "protocol=" prefix, and export turns that prefix back into an uppercase "@" field.
 */
#include "proxy/ProxyTextFile.h"

#include "text/TextFunctions.h"

namespace velvane {
namespace {

constexpr const char* kFieldMarks = "@$&#";

// Only ASCII a–z are changed, so protocol names from stored addresses come out as, for example,
// "SOCKS".
std::string upperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Strips only trailing spaces, tabs and carriage returns, so CRLF lines and padded addresses
// compare equal to their bare form.
std::string trimmedEnd(const std::string& text) {
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r'))
        --end;
    return text.substr(0, end);
}

}  // namespace

void ProxyTextFile::import(const std::string& text, ProxyCategory& category, bool clean) {
    if (clean) category.proxies.clear();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = trimmedEnd(text.substr(start, end - start));
        // After the last line end becomes text.size(), so start passes the end and the loop stops.
        start = end + 1;

        const std::size_t firstMark = line.find_first_of(kFieldMarks);
        const std::string address = trimmedEnd(line.substr(0, firstMark));
        if (address.empty()) continue;
        std::string protocol, status, name;
        // With no mark on the line, firstMark is npos and the loop never runs. Each field runs
        // from just after its mark to the next mark, and "$" fields fall to the default case and
        // are dropped.
        for (std::size_t at = firstMark; at != std::string::npos;) {
            const std::size_t next = line.find_first_of(kFieldMarks, at + 1);
            const std::string field =
                line.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
            switch (line[at]) {
                case '@':
                    protocol = field;
                    break;
                case '&':
                    status = field;
                    break;
                case '#':
                    name = field;
                    break;
                default:
                    break;
            }
            at = next;
        }
        const std::string stored =
            protocol.empty() || protocol == "HTTP" ? address : lowerAscii(protocol) + "=" + address;
        ProxyEntry* target = nullptr;
        for (ProxyEntry& proxy : category.proxies)
            if (proxy.address == stored) target = &proxy;
        if (!target) {
            category.proxies.push_back({});
            target = &category.proxies.back();
            target->address = stored;
        }
        // Without a "#" field, the name falls back to the address without any protocol prefix.
        target->name = name.empty() ? address : name;
        // A missing status or status "6" gives speed 3; any other status gives speed 0.
        target->speed = status.empty() || status == "6" ? 3 : 0;
    }
}

std::string ProxyTextFile::exportText(const ProxyCategory& category) {
    std::string text;
    for (const ProxyEntry& proxy : category.proxies) {
        if (proxy.separator()) continue;
        const std::size_t equals =
            proxy.address.size() > 1 ? proxy.address.find('=', 1) : std::string::npos;
        if (equals != std::string::npos) {
            text += proxy.address.substr(equals + 1) + "@" +
                    upperAscii(proxy.address.substr(0, equals));
        } else {
            text += proxy.address + "@HTTP";
        }
        text += "#" + proxy.name + "\r\n";
    }
    return text;
}

}  // namespace velvane
