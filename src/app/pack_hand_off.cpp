#include "app/pack_hand_off.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QUrl>

#include "platform/install_paths.h"

namespace kelvo {

namespace {

const QByteArray messageWord = QByteArrayLiteral("kelvo-import-pack ");
const QByteArray acknowledgement = QByteArrayLiteral("taken\n");
constexpr int connectionLimitMs = 5000;
constexpr const char* receivedProperty = "kelvoReceived";

// Whether the other end of a local socket runs as this process's user.
bool peerIsThisUser(qintptr descriptor)
{
    ucred credentials {};
    socklen_t length = sizeof credentials;
    return descriptor >= 0 &&
           ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           credentials.uid == ::geteuid();
}

}  // namespace

std::optional<QString> lessonPackArgument(const QStringList& arguments, const QString& startFolder)
{
    if (arguments.isEmpty() || arguments.front().isEmpty())
        return std::nullopt;
    QString path = arguments.front();
    if (path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(path);
        if (!url.isLocalFile() || !url.host().isEmpty())
            return std::nullopt;
        path = url.toLocalFile();
    }
    return QDir::cleanPath(QDir(startFolder).absoluteFilePath(path));
}

QString handOffServerName(const std::string& databasePath, const QString& runtimeFolder, unsigned userId)
{
    const QString library = QString::fromLatin1(
        QCryptographicHash::hash(QByteArray::fromStdString(databasePath), QCryptographicHash::Sha256).toHex().left(16));
    if (!runtimeFolder.isEmpty() && QFileInfo(runtimeFolder).isDir())
        return QDir(runtimeFolder).filePath(QStringLiteral("kelvo-%1.socket").arg(library));
    return QStringLiteral("kelvo-%1-%2").arg(userId).arg(library);
}

QString handOffServerName()
{
    return handOffServerName(paths::databaseFile(), qEnvironmentVariable("XDG_RUNTIME_DIR"), ::geteuid());
}

QByteArray handOffMessage(const QString& pack) { return messageWord + pack.toUtf8() + '\n'; }

HandOffRead readHandOffMessage(const QByteArray& bytes)
{
    using State = HandOffRead::State;
    if (bytes.size() > maxHandOffBytes)
        return {State::Invalid, {}};
    const qsizetype wordLength = std::min(bytes.size(), messageWord.size());
    if (bytes.left(wordLength) != messageWord.left(wordLength))
        return {State::Invalid, {}};
    const qsizetype end = bytes.indexOf('\n');
    if (end < 0)
        return {State::Incomplete, {}};
    if (end != bytes.size() - 1 || end <= messageWord.size())
        return {State::Invalid, {}};
    const QByteArray raw = bytes.mid(messageWord.size(), end - messageWord.size());
    const QString pack = QString::fromUtf8(raw);
    // Only an absolute path of a file: no control characters, no NUL, and
    // text that survives the round trip through UTF-8.
    if (pack.toUtf8() != raw || !pack.startsWith(u'/'))
        return {State::Invalid, {}};
    for (const QChar ch : pack)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            return {State::Invalid, {}};
    return {State::Complete, pack};
}

bool handPackToRunningProgram(const QString& serverName, const QString& pack, int waitMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(waitMs))
        return false;
    // The name could have been taken by another user's program where the
    // socket lies in a shared folder: the path goes to this user's only.
    if (!peerIsThisUser(socket.socketDescriptor()))
        return false;
    socket.write(handOffMessage(pack));
    if (!socket.waitForBytesWritten(waitMs))
        return false;
    QByteArray answer;
    const QDeadlineTimer deadline(waitMs);
    while (!answer.contains('\n') && !deadline.hasExpired()) {
        if (!socket.bytesAvailable() && !socket.waitForReadyRead(int(deadline.remainingTime())))
            break;
        answer += socket.read(64);
    }
    return answer == acknowledgement;
}

std::unique_ptr<PackHandOffServer> PackHandOffServer::start(const QString& serverName, std::function<void(QString)> open)
{
    // A name that answers belongs to a running program. (Listening with
    // access options renames a new socket over any file at the name, so
    // the listen itself would not tell.)
    {
        QLocalSocket probe;
        probe.connectToServer(serverName);
        if (probe.waitForConnected(500))
            return nullptr;
    }
    // A socket left by a program that ended without removing it answers
    // nobody: it is taken over.
    QLocalServer::removeServer(serverName);
    auto* server = new QLocalServer;
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(serverName)) {
        delete server;
        return nullptr;
    }
    return std::unique_ptr<PackHandOffServer>(new PackHandOffServer(server, std::move(open)));
}

PackHandOffServer::PackHandOffServer(QLocalServer* server, std::function<void(QString)> open)
    : server_(server)
    , open_(std::move(open))
{
    server_->setParent(this);
    connect(server_, &QLocalServer::newConnection, this, &PackHandOffServer::connectionArrived);
}

PackHandOffServer::~PackHandOffServer() = default;

void PackHandOffServer::connectionArrived()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // A connection that says nothing whole in time is dropped.
        QTimer::singleShot(connectionLimitMs, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        if (socket->bytesAvailable())
            readFrom(socket);
    }
}

void PackHandOffServer::readFrom(QLocalSocket* socket)
{
    const QByteArray received = socket->property(receivedProperty).toByteArray() + socket->readAll();
    socket->setProperty(receivedProperty, received);
    const HandOffRead read = readHandOffMessage(received);
    if (read.state == HandOffRead::State::Incomplete)
        return;
    if (read.state == HandOffRead::State::Invalid) {
        socket->abort();
        return;
    }
    socket->write(acknowledgement);
    socket->flush();
    socket->disconnectFromServer();
    // The import runs from the event loop, after this connection is done with.
    QTimer::singleShot(0, this, [this, pack = read.pack] { open_(pack); });
}

}  // namespace kelvo
