#pragma once
// The signals of one name that a connection to a bus hears from an object,
// kept in the order they came (a client's view of Seeked, PropertiesChanged).
#include <vector>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>

namespace kelvo::test {

class BusSignals : public QObject {
    Q_OBJECT

public:
    BusSignals(QDBusConnection connection, const QString& path, const QString& interface, const QString& name);
    // False when the bus refused the match.
    bool ready() const { return ready_; }
    const std::vector<QDBusMessage>& heard() const { return heard_; }
    void clear() { heard_.clear(); }

private slots:
    void hear(const QDBusMessage& message);

private:
    std::vector<QDBusMessage> heard_;
    bool ready_ = false;
};

}  // namespace kelvo::test
