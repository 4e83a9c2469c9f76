// The help page's page addresses per build, and host settings that could
// change what an address points at are refused.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "builds/build_profile.h"
#include "help/help_links.h"

namespace kelvo {
namespace {

const std::string host = "www.tarvello.example";
const std::string domain = "tarvello.example";

struct AddressCase {
    // A function instead of a pointer to the profile: the row can be built without asking for a
    // profile, which is fetched when the test or its name needs it.
    const BuildProfile* (*profile)();
    const char* control;
    const char* address;
};

const BuildProfile* kelvoColumn() { return &kelvoProfile(); }
const BuildProfile* kelvo1Column() { return &kelvo1Profile(); }
const BuildProfile* kelvo2Column() { return &kelvo2Profile(); }

void PrintTo(const AddressCase& c, std::ostream* out) { *out << c.profile()->name << " " << c.control; }

class LinkAddresses : public ::testing::TestWithParam<AddressCase> {};

// The control's name finds the link, and the link, the profile and the two host settings together
// give the address. The null check has to stop the test, since the link is dereferenced next.
TEST_P(LinkAddresses, AreThePagesOfTheBuildsHosts)
{
    const AddressCase c = GetParam();
    const HelpLink* link = helpLinkOf(c.control);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(pageAddress(*link, *c.profile(), host, domain).toStdString(), c.address);
}

// The builds differ in two links. Label4 is on the www host in kelvo but on the bare domain in
// kelvo1 and kelvo2, and Membership ends in index.htm in kelvo but index.html in the other two.
// Profile name plus control keeps the test names unique, which GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Builds, LinkAddresses,
    ::testing::Values(
        AddressCase{kelvoColumn, "Label4", "http://www.tarvello.example/mempivra/index.htm"},
        AddressCase{kelvoColumn, "MemDown", "http://www.tarvello.example/mempivra/indexp.htm"},
        AddressCase{kelvoColumn, "viewlessons", "http://www.tarvello.example/mempivra/pivralist.htm"},
        AddressCase{kelvoColumn, "freeDown", "http://www.tarvello.example/mempivra/download.htm"},
        AddressCase{kelvoColumn, "Membership", "http://www.tarvello.example/index.htm"},
        AddressCase{kelvo1Column, "Label4", "http://tarvello.example/mempivra/index.htm"},
        AddressCase{kelvo1Column, "MemDown", "http://www.tarvello.example/mempivra/indexp.htm"},
        AddressCase{kelvo1Column, "viewlessons", "http://www.tarvello.example/mempivra/pivralist.htm"},
        AddressCase{kelvo1Column, "freeDown", "http://www.tarvello.example/mempivra/download.htm"},
        AddressCase{kelvo1Column, "Membership", "http://www.tarvello.example/index.html"},
        AddressCase{kelvo2Column, "Label4", "http://tarvello.example/mempivra/index.htm"},
        AddressCase{kelvo2Column, "MemDown", "http://www.tarvello.example/mempivra/indexp.htm"},
        AddressCase{kelvo2Column, "viewlessons", "http://www.tarvello.example/mempivra/pivralist.htm"},
        AddressCase{kelvo2Column, "freeDown", "http://www.tarvello.example/mempivra/download.htm"},
        AddressCase{kelvo2Column, "Membership", "http://www.tarvello.example/index.html"}),
    [](const auto& info) { return std::string(info.param.profile()->name) + "_" + info.param.control; });

// The size check catches a sixth link that the list of other labels would not know about. An
// unknown or empty name gives a null pointer, so callers must test for it.
TEST(LinkAddresses, OnlyTheFiveLinkLabelsAreLinks)
{
    EXPECT_EQ(helpLinks().size(), 5u);
    for (const char* notALink : {"Label1", "Read", "Label3", "Label5", "Label7", "nointernet", ""})
        EXPECT_EQ(helpLinkOf(notALink), nullptr) << notALink;
}

TEST(LinkAddresses, HostSettingsThatAreNoPlainHostNameGiveNoAddress)
{
    const HelpLink& site = *helpLinkOf("Membership");
    for (const std::string bad : {"", "evil.example/other", "a b.example", "user@evil.example", "host.example:8080",
                                  "-x.example", ".example", "host.example?q=1", "host.example#x", "h\xC3\xA9.example",
                                  "host\\example", "host.example\n"})
        EXPECT_TRUE(pageAddress(site, kelvoProfile(), bad, domain).isEmpty()) << bad;
    // The purchase page in kelvo1 takes its host from siteDomain, so a bad domain spoils it alone.
    const HelpLink& purchase = *helpLinkOf("Label4");
    EXPECT_TRUE(pageAddress(purchase, kelvo1Profile(), host, "evil.example/x").isEmpty());
    // The same bad domain does no harm here, because Membership takes its host from the other
    // setting.
    EXPECT_EQ(pageAddress(site, kelvo1Profile(), host, "evil.example/x").toStdString(), "http://www.tarvello.example/index.html");
}

}  // namespace
}  // namespace kelvo
