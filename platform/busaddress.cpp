// busaddress.cpp - the session's and the system's bus addresses.
#include "platform/busaddress.h"

#include <QFileInfo>

namespace {

// A unix socket's address whose socket is missing leads nowhere; any other
// address is left to the connection to try.
bool LeadsSomewhere(const QString& strAddress)
{
    const QString kUnixPath = QStringLiteral("unix:path=");
    if (!strAddress.startsWith(kUnixPath))
        return !strAddress.isEmpty();
    const QString strPath = strAddress.mid(kUnixPath.size()).section(QLatin1Char(','), 0, 0).section(QLatin1Char(';'), 0, 0);
    return QFileInfo::exists(strPath);
}

} // namespace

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

QString SystemBusAddress()
{
    QString strAddress = qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS");
    if (strAddress.isEmpty())
        strAddress = QStringLiteral("unix:path=/run/dbus/system_bus_socket");
    return LeadsSomewhere(strAddress) ? strAddress : QString();
}
