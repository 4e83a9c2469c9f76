/*
 * Watches a database file and its folder, and calls the reload once the file's stamp differs from
 * the one last noted. Watcher signals restart the settle timer, whose timeout runs look(); look()
 * then reloads, or leaves the retry timer to run it again. Both libraryRead() and a finished
 * reload set known_, which look() compares against, so the window's own write goes unreported when
 * libraryRead() follows it before the timer runs out.
 */
#include "player/library_follower.h"

#include <sys/stat.h>

#include <QFileSystemWatcher>
#include <QTimer>

namespace kelvo {

namespace {

std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace

FileStamp stampOf(const std::string& path)
{
    struct stat status {};
    // A failed stat gives the default stamp, so a missing file equals a missing file, and a
    // deletion counts as a change.
    if (::stat(path.c_str(), &status) != 0)
        return {};
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = status.st_dev;
    stamp.inode = status.st_ino;
    stamp.size = status.st_size;
    stamp.modifiedNs = static_cast<long long>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    stamp.changedNs = static_cast<long long>(status.st_ctim.tv_sec) * 1'000'000'000 + status.st_ctim.tv_nsec;
    return stamp;
}

LibraryFollower::LibraryFollower(std::function<bool()> mayReload, std::function<void()> reload, QObject* parent)
    : QObject(parent)
    , mayReload_(std::move(mayReload))
    , reload_(std::move(reload))
    , watcher_(new QFileSystemWatcher(this))
    , settle_(new QTimer(this))
    , retry_(new QTimer(this))
{
    settle_->setSingleShot(true);
    settle_->setInterval(settleMs);
    retry_->setInterval(retryMs);
    // Several signs come with one write (the lock file, the temporary, the
    // rename): the file is looked at once they have settled.
    connect(watcher_, &QFileSystemWatcher::directoryChanged, settle_, qOverload<>(&QTimer::start));
    connect(watcher_, &QFileSystemWatcher::fileChanged, settle_, qOverload<>(&QTimer::start));
    connect(settle_, &QTimer::timeout, this, &LibraryFollower::look);
    connect(retry_, &QTimer::timeout, this, &LibraryFollower::look);
}

LibraryFollower::~LibraryFollower() = default;

void LibraryFollower::libraryRead(const std::string& databasePath)
{
    if (databasePath != database_) {
        // The old path's watches go first, or its changes would keep starting the settle timer.
        if (!watcher_->files().isEmpty())
            watcher_->removePaths(watcher_->files());
        if (!watcher_->directories().isEmpty())
            watcher_->removePaths(watcher_->directories());
        database_ = databasePath;
    }
    known_ = stampOf(database_);
    watch();
}

void LibraryFollower::watch()
{
    if (database_.empty())
        return;
    const QString folder = QString::fromLocal8Bit(folderOf(database_).c_str());
    const QString file = QString::fromLocal8Bit(database_.c_str());
    if (!watcher_->directories().contains(folder))
        watcher_->addPath(folder);
    if (!watcher_->files().contains(file) && stampOf(database_).exists)
        watcher_->addPath(file);
}

void LibraryFollower::look()
{
    // A rename over the file ends its watch, so the watch is renewed before any of the returns
    // below.
    watch();
    if (stampOf(database_) == known_) {
        waiting_ = false;
        retry_->stop();
        return;
    }
    if (!mayReload_()) {
        waiting_ = true;
        // Starting a running timer begins its interval again, so frequent changes would keep
        // putting off the next try.
        if (!retry_->isActive())
            retry_->start();
        return;
    }
    waiting_ = false;
    retry_->stop();
    reload_();
    // A reload that did not read the library (it could not) is not tried again and again.
    known_ = stampOf(database_);
}

}  // namespace kelvo
