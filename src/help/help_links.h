#pragma once
// The help page's five web links: which control opens which page of the
// vendor's site, and the page's address.
#include <array>
#include <string>
#include <string_view>

#include <QString>

#include "builds/build_profile.h"

namespace kelvo {

struct HelpLink {
    std::string_view control;   // the label that opens it
    std::string_view path;      // the page's path; empty: the build's sitePagePath
    bool purchase = false;      // the purchase page: on siteDomain where the build says so
};

const std::array<HelpLink, 5>& helpLinks();
// The link of a control; nullptr for a control that is no link.
const HelpLink* helpLinkOf(std::string_view control);

// The plain HTTP address of a link's page: the host (siteHost, or siteDomain
// for the purchase page where the build says so) and the path. Empty when the
// host setting is not a plain host name, so that no setting can turn a link
// into another kind of address or argument.
QString pageAddress(const HelpLink& link, const BuildProfile& profile, const std::string& siteHost,
                    const std::string& siteDomain);

}  // namespace kelvo
