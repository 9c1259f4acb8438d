/*
 * Supplies the Proxy option page with its three settings, all kept in the "Settings" section: the
 * Go button's proxy-menu check box and two text fields. The page itself is the generic
 * FieldOptionsPage, built from this field list under kSection with the title "Proxy".
 */
#include "proxy/ProxyOptionsPage.h"

namespace velvane {
namespace {

using Kind = OptionField::Kind;
using P = ProxyOptionsPage;

// Both text fields cap their input at 1023 characters.
std::vector<OptionField> proxyFields() {
    return {
        {P::kGoProxyMenu, Kind::Check, "Settings", "GoProxyMenu",
         "Click Address Bar Go Pop Proxy Menu"},
        {.id = P::kDefaultWebProxy,
         .kind = Kind::Text,
         .section = "Settings",
         .key = "DefaultWebProxy",
         .caption = "Default &Web Proxy:",
         .maxLength = 1023},
        {.id = P::kProxyByPass,
         .kind = Kind::Text,
         .section = "Settings",
         .key = "ProxyByPass",
         .caption = "Proxy Server &By Pass URL (separate with space):",
         .maxLength = 1023},
    };
}

}  // namespace

ProxyOptionsPage::ProxyOptionsPage(const AppSettings& settings)
    : FieldOptionsPage(kSection, "Proxy", proxyFields(), settings) {}

}  // namespace velvane
