/*
 * Builds the message shown when the engine rejects a certificate: a fixed lead-in, then the reason
 * for each known flag that is set, joined by "; ", then a closing text.
 */
#include "gtk/CertificateProblem.h"

#include "app/language/Language.h"
#include "app/language/StringIds.h"

namespace velvane {

std::string certificateProblem(GTlsCertificateFlags errors) {
    struct Reason {
        GTlsCertificateFlags flag;
        int text;
    };
    static const Reason reasons[] = {
        {G_TLS_CERTIFICATE_UNKNOWN_CA, ids::CertificateUnknownAuthority},
        {G_TLS_CERTIFICATE_BAD_IDENTITY, ids::CertificateOtherSite},
        {G_TLS_CERTIFICATE_NOT_ACTIVATED, ids::CertificateNotYetValid},
        {G_TLS_CERTIFICATE_EXPIRED, ids::CertificateExpired},
        {G_TLS_CERTIFICATE_REVOKED, ids::CertificateRevoked},
        {G_TLS_CERTIFICATE_INSECURE, ids::CertificateInsecure},
    };
    std::string why;
    for (const Reason& reason : reasons) {
        if (!(errors & reason.flag)) continue;
        why += why.empty() ? "" : "; ";
        why += str(reason.text);
    }
    // With none of the listed flags set, for example only G_TLS_CERTIFICATE_GENERIC_ERROR, the
    // unchecked text is given as the reason.
    if (why.empty()) why = str(ids::CertificateUnchecked);
    return str(ids::CertificateNotTrusted) + why + str(ids::PageNotLoaded);
}

}  // namespace velvane
