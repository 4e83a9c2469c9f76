#pragma once
// The program's few settings: built-in defaults chosen when it is built,
// overridable at run time by environment variables.
#include <string>

namespace kelvo::settings {

std::string siteHost();    // KELVO_SITE_HOST
std::string siteDomain();  // KELVO_SITE_DOMAIN
std::string browser();     // KELVO_BROWSER

}  // namespace kelvo::settings
