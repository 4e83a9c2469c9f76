#pragma once
// Follows the lesson library's database while the lesson window is open:
// tells a change of wd.ddt by another writer (kelvo-lessons, another window,
// an import) from what the window itself has read and written. The window
// tells it each time it reads the library (its load step runs after each of
// its own writes), and the file's stamp then is what the window knows; a
// stamp that differs later is someone else's change. A change found while
// the window may not reload (a video is loaded, a dialog is open) waits
// until it may.
//
// wd.ddt is rewritten by renaming a new file over it, which ends a watch on
// the file itself: the folder wd/ is watched as well, and the file's watch
// is made again after each change.
#include <functional>
#include <string>

#include <QObject>

class QFileSystemWatcher;
class QTimer;

namespace kelvo {

// What tells one version of a file from another: a replace by rename gives
// a new inode, a write in place a new modification time.
struct FileStamp {
    bool exists = false;
    unsigned long long device = 0, inode = 0;
    long long size = 0, modifiedNs = 0, changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp stampOf(const std::string& path);

class LibraryFollower : public QObject {
    Q_OBJECT

public:
    // mayReload: whether the reload may happen now; reload: it, which in turn
    // reads the library and so calls libraryRead.
    LibraryFollower(std::function<bool()> mayReload, std::function<void()> reload, QObject* parent = nullptr);
    ~LibraryFollower() override;

    // The window has read (or is about to read) the database at this path:
    // its present version is the one the window knows.
    void libraryRead(const std::string& databasePath);

    // A change of another writer is known and waits for the window.
    bool reloadWaiting() const { return waiting_; }

    // How soon after the last sign of a change the file is looked at, and how
    // often a waiting reload asks the window again.
    static constexpr int settleMs = 60;
    static constexpr int retryMs = 200;

private:
    void watch();
    void look();

    std::function<bool()> mayReload_;
    std::function<void()> reload_;
    std::string database_;
    FileStamp known_;
    bool waiting_ = false;
    QFileSystemWatcher* watcher_ = nullptr;
    QTimer* settle_ = nullptr;
    QTimer* retry_ = nullptr;
};

}  // namespace kelvo
