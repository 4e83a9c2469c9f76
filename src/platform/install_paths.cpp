#include "platform/install_paths.h"

#include <cstdlib>

#include "platform/code_page.h"

namespace kelvo::paths {

namespace {

#ifdef _WIN32
constexpr char separator = '\\';
constexpr std::string_view defaultRoot = "c:\\qorvast\\";
constexpr std::string_view executableSuffix = ".exe";
#else
constexpr char separator = '/';
constexpr std::string_view defaultRoot = "/opt/qorvast/";
constexpr std::string_view executableSuffix = "";
#endif

std::string under(std::string_view relative)
{
    std::string path = root();
    for (char c : relative)
        path += (c == '/') ? separator : c;
    return path;
}

}  // namespace

std::string root()
{
    const char* setting = std::getenv("QORVAST_ROOT");
    std::string value = (setting && *setting) ? std::string(setting) : std::string(defaultRoot);
    if (value.back() != '/' && value.back() != '\\')
        value += separator;
    return value;
}

std::string databaseFolder() { return under("wd/"); }
std::string databaseFile() { return under("wd/wd.ddt"); }
std::string scratchCopyFile() { return under("wd/wc.ddt"); }
std::string scratchListFile() { return under("wd/we.ddt"); }
std::string mediaFolder() { return under("av/"); }
std::string soundFolder() { return under("wv/"); }
std::string errorSoundFile() { return under("wv/ono.wav"); }
std::string documentationFile() { return under("readme.txt"); }

std::string executableFile(std::string_view buildName)
{
    return root() + std::string(buildName) + std::string(executableSuffix);
}

bool isSafeMediaCode(std::string_view code)
{
    if (code.empty() || code == "." || code == "..")
        return false;
    for (unsigned char c : code) {
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':')
            return false;
    }
    return true;
}

std::string mediaName(std::string_view trimmedCode)
{
#ifdef _WIN32
    // Windows names files in the same code page the database is written in.
    return std::string(trimmedCode);
#else
    return fromAnsi(trimmedCode).toStdString();
#endif
}

std::optional<std::string> mediaFile(std::string_view trimmedCode, std::string_view extension)
{
    if (!isSafeMediaCode(trimmedCode))
        return std::nullopt;
    return mediaFolder() + mediaName(trimmedCode) + std::string(extension);
}

}  // namespace kelvo::paths
