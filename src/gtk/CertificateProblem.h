#pragma once
#include <gio/gio.h>

#include <string>

namespace velvane {

// Why the engine refused a certificate, in words for the page that tells the user.
std::string certificateProblem(GTlsCertificateFlags errors);

}  // namespace velvane
