#pragma once
// A temporary install root for one test: QORVAST_ROOT points at it and it is
// the program folder while the object lives (a portable install: program and
// lesson library in one folder); the folder is removed afterwards.
#include <string>

#include <QByteArray>
#include <QTemporaryDir>

namespace kelvo::test {

class TempInstallRoot {
public:
    // Creates wd/, av/ and wv/ unless told not to.
    explicit TempInstallRoot(bool withFolders = true);
    ~TempInstallRoot();
    TempInstallRoot(const TempInstallRoot&) = delete;
    TempInstallRoot& operator=(const TempInstallRoot&) = delete;

    std::string path() const;                        // ends in '/'
    std::string file(const std::string& relative) const;  // path() + relative

private:
    QTemporaryDir dir_;
    QByteArray previousRoot_;
    bool hadRoot_;
    std::string previousProgramFolder_;
};

// Whole-file helpers for fixtures and checks.
std::string readWholeFile(const std::string& path);
void writeWholeFile(const std::string& path, const std::string& bytes);
bool fileExists(const std::string& path);
// Names of the files in a folder (not recursive), sorted.
std::vector<std::string> filesIn(const std::string& folder);

}  // namespace kelvo::test
