/*
 * Prepares a Debian root in a temporary folder, unpacked from a cached tarball or made by
 * debootstrap, and runs commands in it. The constructor stops at the first obstacle and leaves the
 * reason in cannotMake_, so callers check that before they run anything. Both run and startAs wrap
 * their command through inNamespace; run waits for the result, while startAs keeps the process in
 * started_. Processes inside are found from the host by the path of their executable, which is
 * also how the destructor ends them before the folder is removed.
 */
#include "e2e/debian_root.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <QProcessEnvironment>
#include <QStandardPaths>
#include <unistd.h>

#include "e2e/e2e_session.h"

namespace kelvo::e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr const char* suite = "bookworm";
const QString mirror = QStringLiteral("http://deb.debian.org/debian");

// A variable set to nothing counts as unset. Only the XDG folder, told by its first letter, gets a
// subfolder: XDG_CACHE_HOME=/tmp/c gives /tmp/c/kelvo, while KELVO_DEBIAN_ROOT_CACHE=/tmp/c is
// used as it is.
std::string cacheFolder()
{
    for (const char* name : {"KELVO_DEBIAN_ROOT_CACHE", "XDG_CACHE_HOME"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return std::string(value) + (name[0] == 'X' ? "/kelvo" : "");
    }
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/root") + "/.cache/kelvo";
}

// A plain environment for the commands: nothing of the test's own settings
// (QORVAST_ROOT, XDG_*) reaches the root.
QProcessEnvironment plainEnvironment()
{
    QProcessEnvironment env;
    env.insert("PATH", "/usr/sbin:/usr/bin:/sbin:/bin");
    env.insert("LANG", "C.UTF-8");
    // Keeps package configuration from asking questions, which would hold a command until its
    // timeout.
    env.insert("DEBIAN_FRONTEND", "noninteractive");
    return env;
}

// The result is ok only if the program ended in time, without a crash and with exit code 0. A
// program that cannot be started also counts as not finished. After a timeout the output read so
// far is still returned, for the caller's message.
RootCommand runHost(const QString& program, const QStringList& arguments, std::chrono::seconds timeout)
{
    QProcess process;
    process.setProcessEnvironment(plainEnvironment());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(static_cast<int>(std::chrono::milliseconds(timeout).count()));
    if (!finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    RootCommand result;
    result.output = process.readAll().toStdString();
    result.ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return result;
}

std::string lastLines(const std::string& text)
{
    // Tools tend to name their failure at the end. 1000 bytes of output start at byte 400; a
    // shorter text is kept whole, as the unsigned subtraction would wrap.
    const auto from = text.size() > 600 ? text.size() - 600 : 0;
    return text.substr(from);
}

bool anyMountUnder(const std::string& folder)
{
    std::ifstream mounts("/proc/self/mounts");
    std::string device, point, rest;
    // The first two fields are the device and the mount point; getline takes the remainder, so
    // that the next round begins at a new line.
    while (mounts >> device >> point && std::getline(mounts, rest)) {
        if (point.rfind(folder, 0) == 0)
            return true;
    }
    return false;
}

}  // namespace

DebianRoot::DebianRoot() : cache_(cacheFolder())
{
    if (::geteuid() != 0) {
        cannotMake_ = "making a Debian root needs root (debootstrap, chroot, mount)";
        return;
    }
    for (const char* tool : {"debootstrap", "unshare", "chroot", "tar"}) {
        if (QStandardPaths::findExecutable(tool, {"/usr/sbin", "/usr/bin", "/sbin", "/bin"}).isEmpty()) {
            cannotMake_ = std::string("no ") + tool + " on this machine (scripts/install-deps.sh installs it)";
            return;
        }
    }
    if (!dir_.isValid()) {
        cannotMake_ = "no temporary folder for the root";
        return;
    }
    // Stays empty on the earlier returns, which tells the destructor that there is nothing to end
    // or check.
    root_ = dir_.path().toStdString() + "/root";
    std::error_code error;
    fs::create_directories(root_, error);
    fs::create_directories(cache_ + "/apt-archives/partial", error);
    fs::create_directories(cache_ + "/debootstrap", error);
    if (error) {
        cannotMake_ = "cannot make the cache folder " + cache_ + ": " + error.message();
        return;
    }

    const std::string tarball = cache_ + "/debian12-minbase.tar";
    fromCache_ = fs::exists(tarball);
    if (!fromCache_) {
        const RootCommand made = runHost("debootstrap", {"--variant=minbase", "--cache-dir=" + QString::fromStdString(cache_ + "/debootstrap"),
                                                         suite, QString::fromStdString(root_), mirror},
                                         1800s);
        if (!made.ok) {
            cannotMake_ = "debootstrap could not make a Debian 12 root: " + lastLines(made.output);
            return;
        }
        // Packed before the host's resolv.conf and the apt setting go in, so the cache holds the
        // plain debootstrap result. The rename comes last because the next run trusts any file of
        // the final name: an interrupted tar leaves only a .part. A failed packing is no obstacle,
        // since the root itself is ready.
        const RootCommand packed = runHost("tar", {"-C", QString::fromStdString(root_), "-cf",
                                                   QString::fromStdString(tarball + ".part"), "."}, 600s);
        if (packed.ok)
            fs::rename(tarball + ".part", tarball, error);
    } else {
        const RootCommand unpacked = runHost("tar", {"-C", QString::fromStdString(root_), "-xf", QString::fromStdString(tarball)}, 600s);
        if (!unpacked.ok) {
            fs::remove(tarball, error);
            cannotMake_ = "the cached root " + tarball + " could not be unpacked (removed; the next run makes it anew): " + lastLines(unpacked.output);
            return;
        }
    }
    // Programs in the chroot look up host names through the root's own file, and apt needs that to
    // reach the mirror.
    fs::copy_file("/etc/resolv.conf", root_ + "/etc/resolv.conf", fs::copy_options::overwrite_existing, error);
    // apt keeps what it downloads in the cache, which outlives the root.
    std::ofstream(root_ + "/etc/apt/apt.conf.d/90keep-downloads") << "APT::Keep-Downloaded-Packages \"true\";\n";
    // A command that does nothing tries the namespace, the mounts and the chroot by themselves, so
    // their failure is not reported as an unreachable mirror.
    if (const RootCommand entered = run({"true"}, 60s); !entered.ok) {
        cannotMake_ = "cannot run commands in the root (unshare --mount, mount, chroot): " + lastLines(entered.output);
        return;
    }
    const RootCommand updated = run({"apt-get", "update"}, 600s);
    if (!updated.ok)
        cannotMake_ = "apt-get update in the root could not reach " + mirror.toStdString() + ": " + lastLines(updated.output);
}

DebianRoot::~DebianRoot()
{
    if (!root_.empty())
        endProcessesUnder("/");
    // The started process is the host's unshare, whose executable lies outside the root and is not
    // matched above. It ends once its child has, and is collected here.
    for (auto& process : started_)
        process->waitForFinished(5000);
    // Every mount lived in a command's own namespace; should one remain,
    // the tree stays rather than a removal reaching through a mount.
    if (!root_.empty() && anyMountUnder(root_))
        dir_.setAutoRemove(false);
}

std::string DebianRoot::hostPath(const std::string& inside) const { return root_ + inside; }

// The argument after the script fills $0, the root is $1 and the archives $2; after the shift,
// "$@" is the command word for word, with no second parsing by the shell. A failed mount stops the
// chain before the command runs. Through exec, the exit status is that of chroot and its command.
QStringList DebianRoot::inNamespace(const QStringList& command) const
{
    const QString script = QStringLiteral(
        "root=$1; archives=$2; shift 2; "
        "mount -t proc proc \"$root/proc\" && mount --bind \"$archives\" \"$root/var/cache/apt/archives\" && "
        "exec chroot \"$root\" \"$@\"");
    return QStringList{"--mount", "--propagation", "private", "--fork", "--", "/bin/sh", "-c", script, "kelvo-root",
                       QString::fromStdString(root_), QString::fromStdString(cache_ + "/apt-archives")} + command;
}

RootCommand DebianRoot::run(const QStringList& command, std::chrono::seconds timeout)
{
    return runHost("unshare", inNamespace(command), timeout);
}

// setpriv runs after the chroot, so the user and the group of the same name must exist in the
// root. It resets the environment, so the variables are given to env behind it; set earlier they
// would be lost. True means that unshare started, not that the command succeeded.
bool DebianRoot::startAs(const std::string& user, const QStringList& variables, const QStringList& command)
{
    const QString name = QString::fromStdString(user);
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(plainEnvironment());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start("unshare", inNamespace(QStringList{"setpriv", "--reuid", name, "--regid", name, "--init-groups",
                                                      "--reset-env", "env"} + variables + command));
    if (!process->waitForStarted(10000))
        return false;
    started_.push_back(std::move(process));
    return true;
}

// No pid namespace is made, so the host sees these processes under pids it can signal. The match
// is by path prefix: "/" covers the whole root. A script counts by its interpreter's path, not its
// own.
std::vector<int> DebianRoot::processesUnder(const std::string& insideFolder) const
{
    std::vector<int> pids;
    const std::string folder = hostPath(insideFolder);
    for (const RunningExecutable& process : runningExecutables()) {
        if (process.executable.string().rfind(folder, 0) == 0)
            pids.push_back(process.pid);
    }
    return pids;
}

bool DebianRoot::endProcessesUnder(const std::string& insideFolder)
{
    for (int pid : processesUnder(insideFolder))
        ::kill(pid, SIGTERM);
    if (E2eSession::pollUntil([&] { return processesUnder(insideFolder).empty(); }, 10s))
        return true;
    // The list is read anew, so only those that outlasted SIGTERM for 10 seconds are killed. False
    // means that some were still there 10 seconds later.
    for (int pid : processesUnder(insideFolder))
        ::kill(pid, SIGKILL);
    return E2eSession::pollUntil([&] { return processesUnder(insideFolder).empty(); }, 10s);
}

std::map<std::string, std::string> filesUnder(const std::string& folder)
{
    std::map<std::string, std::string> files;
    std::error_code error;
    // A folder that cannot be opened gives an empty map. Links to directories are not followed,
    // but a link to a regular file is listed with its target's bytes.
    for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[fs::relative(entry.path(), folder).string()] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    return files;
}

}  // namespace kelvo::e2e
