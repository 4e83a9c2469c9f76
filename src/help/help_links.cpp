/*
 * Holds the fixed table of help links and builds the address of a link's page. A caller finds the
 * entry by control name with helpLinkOf and hands it to pageAddress, which picks the host, checks
 * it and joins it with the path. A nullptr or an empty string tells the caller that there is
 * nothing to open.
 */
#include "help/help_links.h"

#include <QUrl>

namespace kelvo {

namespace {

constexpr std::array<HelpLink, 5> links{{
    {"Label4", "/mempivra/index.htm", true},
    {"MemDown", "/mempivra/indexp.htm", false},
    {"viewlessons", "/mempivra/pivralist.htm", false},
    {"freeDown", "/mempivra/download.htm", false},
    {"Membership", "", false},
}};

// Letters, digits, '-' and '.', as a DNS host name has them.
bool isPlainHostName(const std::string& host)
{
    // 253 characters is the longest a DNS name can be in written form.
    if (host.empty() || host.size() > 253 || host.front() == '.' || host.front() == '-')
        return false;
    // A host setting such as "host/page" or "host:80" fails here on the '/' or ':'.
    for (unsigned char c : host) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
        if (!allowed)
            return false;
    }
    return true;
}

QString text(std::string_view value) { return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())); }

}  // namespace

const std::array<HelpLink, 5>& helpLinks() { return links; }

const HelpLink* helpLinkOf(std::string_view control)
{
    for (const HelpLink& link : links) {
        if (link.control == control)
            return &link;
    }
    return nullptr;
}

QString pageAddress(const HelpLink& link, const BuildProfile& profile, const std::string& siteHost,
                    const std::string& siteDomain)
{
    const std::string& host = (link.purchase && profile.purchaseUsesDomain) ? siteDomain : siteHost;
    if (!isPlainHostName(host))
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QString::fromStdString(host), QUrl::StrictMode);
    // The Membership entry has an empty path and so takes the build's sitePagePath.
    url.setPath(text(link.path.empty() ? profile.sitePagePath : link.path));
    if (!url.isValid())
        return {};
    return url.toString(QUrl::FullyEncoded);
}

}  // namespace kelvo
