/*
 * Points an environment variable and the program folder at a fresh temporary folder for as long as
 * an object lives, then puts both back; small file helpers for fixtures stand beside it. Both
 * settings belong to the whole process, so nested objects must end in the reverse order of their
 * creation for each to restore what it found.
 */
#include "support/temp_install_root.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "platform/install_paths.h"

namespace kelvo::test {

TempInstallRoot::TempInstallRoot(bool withFolders)
    : hadRoot_(qEnvironmentVariableIsSet("QORVAST_ROOT"))
{
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary install root");
    previousRoot_ = qgetenv("QORVAST_ROOT");
    qputenv("QORVAST_ROOT", dir_.path().toLocal8Bit());
    previousProgramFolder_ = paths::programFolder();
    paths::setProgramFolderForTesting(path());
    if (withFolders) {
        for (const char* folder : {"wd", "av", "wv"})
            std::filesystem::create_directories(path() + folder);
    }
}

TempInstallRoot::~TempInstallRoot()
{
    paths::setProgramFolderForTesting(previousProgramFolder_);
    // An unset variable and an empty one both read as an empty array, so the flag decides between
    // setting and removing.
    if (hadRoot_)
        qputenv("QORVAST_ROOT", previousRoot_);
    else
        qunsetenv("QORVAST_ROOT");
}

std::string TempInstallRoot::path() const { return dir_.path().toStdString() + "/"; }

std::string TempInstallRoot::file(const std::string& relative) const { return path() + relative; }

std::string readWholeFile(const std::string& path)
{
    // A file that cannot be opened reads as an empty string, just like an empty file.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeWholeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

bool fileExists(const std::string& path) { return std::filesystem::exists(path); }

std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // The directory iterator gives no fixed order; sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace kelvo::test
