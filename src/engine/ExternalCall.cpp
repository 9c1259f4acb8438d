/*
 * Decodes the payload of one window.external call. It splits the text on LF first and only then
 * unescapes each field, so an escaped %0A inside an argument never splits it. The first two fields
 * become frame address and method, and the rest become arguments.
 */
#include "engine/ExternalCall.h"

namespace velvane {
namespace {

std::optional<std::string> unescapeField(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '%') {
            out += field[i];
            continue;
        }
        // substr stops at the end of the field, so a "%" in one of the last two places gives a
        // short code. That code matches nothing, and the whole payload is rejected.
        const std::string_view code = field.substr(i + 1, 2);
        if (code == "25")
            out += '%';
        else if (code == "0A" || code == "0a")
            out += '\n';
        else if (code == "0D" || code == "0d")
            out += '\r';
        else
            return std::nullopt;
        // Together with the loop's ++i, this skips the "%" and both code characters.
        i += 2;
    }
    return out;
}

}  // namespace

std::optional<ExternalCall> ExternalCall::decode(std::string_view payload) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = payload.find('\n', start);
        auto field = unescapeField(payload.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (!field) return std::nullopt;
        fields.push_back(std::move(*field));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // An empty payload yields one empty field and is rejected. "a\nm" yields two fields and a call
    // with no arguments. An empty method is refused even when the address is present.
    if (fields.size() < 2 || fields[1].empty()) return std::nullopt;
    ExternalCall call;
    call.frameAddress = std::move(fields[0]);
    call.method = std::move(fields[1]);
    call.arguments.assign(std::make_move_iterator(fields.begin() + 2),
                          std::make_move_iterator(fields.end()));
    return call;
}

}  // namespace velvane
