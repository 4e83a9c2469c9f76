#pragma once
// A clean Debian 12 root for trying the package as users install it: made
// by debootstrap (minbase) in a temporary folder, commands run in it by
// chroot in a mount namespace of their own (its /proc and the apt download
// cache are mounted there and vanish with the command, so nothing stays
// mounted on the host).
//
// The debootstrap result and apt's downloaded packages are kept in a cache
// folder: KELVO_DEBIAN_ROOT_CACHE, else $XDG_CACHE_HOME/kelvo, else
// ~/.cache/kelvo. With the cache each run unpacks the root (seconds) and
// installs from packages already on disk; without it the first run
// downloads them.
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace kelvo::e2e {

struct RootCommand {
    bool ok = false;
    std::string output;  // standard output and error, interleaved
};

class DebianRoot {
public:
    DebianRoot();
    ~DebianRoot();
    DebianRoot(const DebianRoot&) = delete;
    DebianRoot& operator=(const DebianRoot&) = delete;

    // Empty when the root is ready; else why this machine cannot make one.
    const std::string& cannotMake() const { return cannotMake_; }
    bool madeFromCache() const { return fromCache_; }

    // A path inside the root as the host sees it ("/home/anna" -> <root>/home/anna).
    std::string hostPath(const std::string& inside) const;

    // Runs a command as root inside the root and waits for it.
    RootCommand run(const QStringList& command, std::chrono::seconds timeout = std::chrono::seconds(900));
    // Starts a command inside the root as an ordinary user, with that user's
    // login environment plus the given variables ("NAME=value").
    bool startAs(const std::string& user, const QStringList& variables, const QStringList& command);
    // Pids of the running processes whose executable lies under the folder (inside the root).
    std::vector<int> processesUnder(const std::string& insideFolder) const;
    // Ends those processes by their pids and waits until they are gone.
    bool endProcessesUnder(const std::string& insideFolder);

private:
    QStringList inNamespace(const QStringList& command) const;

    QTemporaryDir dir_;
    std::string root_;
    std::string cache_;
    std::string cannotMake_;
    bool fromCache_ = false;
    std::vector<std::unique_ptr<QProcess>> started_;
};

// Every regular file under a folder, by path relative to it, with its bytes.
std::map<std::string, std::string> filesUnder(const std::string& folder);

}  // namespace kelvo::e2e
