#pragma once
// Opening a lesson pack from the desktop: the program's one argument is a
// file to import (the desktop entry's "%f"), and a program already running
// for this user and this library takes the file over instead of a second
// one starting. The running program listens on a local socket only its own
// user can reach (in $XDG_RUNTIME_DIR, the socket itself this user's alone,
// and each connection's peer checked to be this user); what it accepts is
// one line naming an absolute path, which it only ever imports as a pack.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace kelvo {

// The pack the program was started with: its first argument, made absolute
// against the folder it was started in ("file:" URLs are taken as their
// path). Nothing when there is no argument; the rest are not read.
std::optional<QString> lessonPackArgument(const QStringList& arguments, const QString& startFolder);

// Where the program running for a library listens: a socket in the user's
// runtime folder named after the library's database, or, without a runtime
// folder, a name of the user's own in the system's temporary folder.
QString handOffServerName(const std::string& databasePath, const QString& runtimeFolder, unsigned userId);
QString handOffServerName();  // for this process's user and library

// The one message: a fixed first word, the path, a line end.
QByteArray handOffMessage(const QString& pack);
struct HandOffRead {
    enum class State { Incomplete, Invalid, Complete } state = State::Incomplete;
    QString pack;
};
// Reads what a connection has sent so far; anything but the one message,
// an absolute path on one line of at most maxHandOffBytes, is Invalid.
HandOffRead readHandOffMessage(const QByteArray& bytes);
constexpr int maxHandOffBytes = 8192;

// Hands the pack to the program listening at serverName; true once that
// program has said it took it.
bool handPackToRunningProgram(const QString& serverName, const QString& pack, int waitMs = 5000);

// The listening side; open gets each pack handed over.
class PackHandOffServer : public QObject {
    Q_OBJECT

public:
    // Listens at serverName (a socket no program answers at is taken over);
    // nothing when another program holds the name or it cannot be made.
    static std::unique_ptr<PackHandOffServer> start(const QString& serverName, std::function<void(QString)> open);
    ~PackHandOffServer() override;

private:
    PackHandOffServer(QLocalServer* server, std::function<void(QString)> open);
    void connectionArrived();
    void readFrom(QLocalSocket* socket);

    QLocalServer* server_;
    std::function<void(QString)> open_;
};

}  // namespace kelvo
