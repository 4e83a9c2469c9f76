#include "support/bus_signals.h"

namespace kelvo::test {

BusSignals::BusSignals(QDBusConnection connection, const QString& path, const QString& interface, const QString& name)
{
    // Any sender: the service's unique name is not known ahead.
    ready_ = connection.connect(QString(), path, interface, name, this, SLOT(hear(QDBusMessage)));
}

void BusSignals::hear(const QDBusMessage& message) { heard_.push_back(message); }

}  // namespace kelvo::test
