/*
 * Each call reads its environment variable afresh and falls back to the built-in default when the
 * variable is unset or empty, so no value is kept between calls.
 */
#include "platform/settings.h"

#include <cstdlib>

namespace kelvo::settings {

namespace {

std::string fromEnvironment(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return (value && *value) ? std::string(value) : std::string(fallback);
}

}  // namespace

std::string siteHost() { return fromEnvironment("KELVO_SITE_HOST", KELVO_SITE_HOST_DEFAULT); }
std::string siteDomain() { return fromEnvironment("KELVO_SITE_DOMAIN", KELVO_SITE_DOMAIN_DEFAULT); }
std::string browser() { return fromEnvironment("KELVO_BROWSER", KELVO_BROWSER_DEFAULT_PROGRAM); }

}  // namespace kelvo::settings
