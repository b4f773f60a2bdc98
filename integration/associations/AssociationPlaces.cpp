/*
 * The user's places come from Qt's writable generic data and config locations, so they follow the
 * environment; the machine's places are fixed paths, and each scope's roots cover all three of its
 * files.
 */
#include "integration/associations/AssociationPlaces.h"

#include <QDir>
#include <QStandardPaths>

AssociationPlaces UserPlaces()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return {data + "/applications", config + "/mimeapps.list", data + "/mime", {data, config, QDir::homePath()}};
}

AssociationPlaces MachinePlaces()
{
    return {"/usr/local/share/applications",
            "/etc/xdg/mimeapps.list",
            "/usr/local/share/mime",
            {"/usr/local/share/applications", "/usr/local/share/mime", "/etc/xdg"}};
}
