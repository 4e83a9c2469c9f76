// Where the lesson library is found, and whether the start-up can make it:
// one table over real folders. The finding runs as an ordinary user (the
// test drops to "nobody" when it runs as root, for whom no folder is read-only).
#include <algorithm>
#include <filesystem>
#include <ostream>
#include <vector>
#include <string>

#include <gtest/gtest.h>
#include <grp.h>
#include <unistd.h>

#include <QTemporaryDir>

#include "platform/library_location.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;

constexpr uid_t ordinaryUser = 65534;

// The folders of one case, made under a temporary folder: the program
// folder, an XDG data folder and a home folder, each writable or not.
enum class Wd { Writable, ReadOnly, Missing };

struct LocationCase {
    const char* name;
    bool setting;        // QORVAST_ROOT set
    Wd programWd;
    const char* dataHome;  // "" unset; relative values stay relative
    bool homeWritable;
    const char* expectedUnderBase;  // the library folder, relative to the case's base
    LibraryPlace place;
    const char* makeError;  // "" when the library can be made
};

void PrintTo(const LocationCase& c, std::ostream* out) { *out << c.name; }

// The effective user for the finding and making: an ordinary one even when the tests run as root.
// User, group and supplementary groups all go, or root's group would still open folders.
class AsOrdinaryUser {
public:
    AsOrdinaryUser() : dropped_(::geteuid() == 0)
    {
        if (!dropped_)
            return;
        groups_.resize(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
        groups_.resize(static_cast<std::size_t>(std::max(::getgroups(static_cast<int>(groups_.size()), groups_.data()), 0)));
        EXPECT_EQ(::setgroups(0, nullptr), 0);
        EXPECT_EQ(::setegid(ordinaryUser), 0);
        EXPECT_EQ(::seteuid(ordinaryUser), 0);
    }
    ~AsOrdinaryUser()
    {
        if (!dropped_)
            return;
        EXPECT_EQ(::seteuid(0), 0);
        EXPECT_EQ(::setegid(0), 0);
        EXPECT_EQ(::setgroups(groups_.size(), groups_.data()), 0);
    }

private:
    bool dropped_;
    std::vector<gid_t> groups_;
};

class LibraryLocationTable : public ::testing::TestWithParam<LocationCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        base = dir.path().toStdString() + "/";
        fs::permissions(base, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    }
    void TearDown() override
    {
        // Give the owner back every folder so the temporary tree can go.
        for (const auto& entry : fs::recursive_directory_iterator(base))
            if (entry.is_directory())
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
    }

    std::string folder(const std::string& relative, bool writable)
    {
        const std::string path = base + relative;
        fs::create_directories(path);
        if (writable) {
            if (::geteuid() == 0)
                EXPECT_EQ(::chown(path.c_str(), ordinaryUser, ordinaryUser), 0);
        } else {
            fs::permissions(path, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
        }
        return path;
    }

    QTemporaryDir dir;
    std::string base;
};

TEST_P(LibraryLocationTable, FindsTheLibraryInOrderAndMakesItOrSaysWhy)
{
    const LocationCase& c = GetParam();
    LibrarySearch search;
    if (c.setting)
        search.setting = folder("setting", true);
    if (c.programWd != Wd::Missing)
        folder("program/wd", c.programWd == Wd::Writable);
    // A portable install is the user's own folder; a package's is root's.
    search.programFolder = folder("program", c.programWd == Wd::Writable) + "/";
    search.dataHome = std::string(c.dataHome).empty() || c.dataHome[0] != '/' ? c.dataHome : folder(c.dataHome + 1, true);
    search.home = folder("home", c.homeWritable);

    LibraryLocation found;
    FileResult made;
    {
        AsOrdinaryUser user;
        found = findLibrary(search);
        made = makeLibrary(found.folder);
    }
    EXPECT_EQ(found.folder, base + c.expectedUnderBase);
    EXPECT_EQ(found.place, c.place);
    if (std::string(c.makeError).empty()) {
        EXPECT_TRUE(made) << made.error;
        EXPECT_TRUE(fs::is_directory(found.folder + "wd"));
        EXPECT_TRUE(fs::is_directory(found.folder + "av"));
    } else {
        EXPECT_FALSE(made);
        EXPECT_EQ(made.error, "Cannot make the lesson library " + found.folder + ": " + c.makeError);
        EXPECT_FALSE(fs::exists(base + "home/.local"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LibraryLocationTable, ::testing::Values(
    // QORVAST_ROOT wins over a program folder the user could write.
    LocationCase{"Setting", true, Wd::Writable, "/data", true, "setting/", LibraryPlace::Setting, ""},
    // A portable install, the demo root and the tests keep their lessons beside the program.
    LocationCase{"WritableProgramFolder", false, Wd::Writable, "/data", true, "program/", LibraryPlace::ProgramFolder, ""},
    // A package's program folder has no wd/; its wd/ may also be there and read-only.
    LocationCase{"ReadOnlyProgramFolderWithDataHome", false, Wd::Missing, "/data", true, "data/qorvast/", LibraryPlace::UserData, ""},
    LocationCase{"ReadOnlyWdWithDataHome", false, Wd::ReadOnly, "/data", true, "data/qorvast/", LibraryPlace::UserData, ""},
    LocationCase{"ReadOnlyProgramFolderWithoutDataHome", false, Wd::Missing, "", true, "home/.local/share/qorvast/", LibraryPlace::UserData, ""},
    LocationCase{"RelativeDataHomeIsIgnored", false, Wd::ReadOnly, "data", true, "home/.local/share/qorvast/", LibraryPlace::UserData, ""},
    LocationCase{"UnwritableHome", false, Wd::Missing, "", false, "home/.local/share/qorvast/", LibraryPlace::UserData, "Permission denied"}),
    [](const ::testing::TestParamInfo<LocationCase>& info) { return std::string(info.param.name); });

TEST(LibraryLocation, AnExistingLibraryThisUserCannotWriteIsReported)
{
    QTemporaryDir dir;
    const std::string library = dir.path().toStdString() + "/qorvast/";
    fs::create_directories(library + "wd");
    fs::create_directories(library + "av");
    fs::permissions(dir.path().toStdString(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    fs::permissions(library, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(library.c_str(), ordinaryUser, ordinaryUser), 0);
        ASSERT_EQ(::chown((library + "wd").c_str(), ordinaryUser, ordinaryUser), 0);
    }
    fs::permissions(library + "av", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    FileResult made;
    {
        AsOrdinaryUser user;
        made = makeLibrary(library);
    }
    fs::permissions(library + "av", fs::perms::owner_all);
    EXPECT_FALSE(made);
    EXPECT_EQ(made.error, "Cannot write the lesson library " + library + ": Permission denied (" + library + "av)");
}

}  // namespace
}  // namespace kelvo
