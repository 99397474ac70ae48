// sessionbus.cpp - the session bus's address.
#include "platform/sessionbus.h"

#include <QFileInfo>

// Returns the environment's address as it stands; only when that is unset or empty is the runtime
// folder's socket looked for, without connecting to it.
QString SessionBusAddress()
{
    const QString strAddress = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (!strAddress.isEmpty())
        return strAddress;
    const QString strRuntime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!strRuntime.isEmpty() && QFileInfo::exists(strRuntime + QStringLiteral("/bus")))
        return QStringLiteral("unix:path=") + strRuntime + QStringLiteral("/bus");
    return {};
}
