#pragma once
// Where one scope of the associations lives on an XDG desktop: the per-user folders, or the
// system-wide ones the elevated repair writes.
#include <QString>
#include <QStringList>

struct AssociationPlaces {
    QString applications;  // folder of our desktop entries ("Orbisk.Video.desktop", ...)
    QString mimeAppsList;  // the mimeapps.list whose defaults are edited
    QString mimeRoot;      // shared-mime-info folder: our package goes into its packages/
    QStringList roots;     // the folders every file above must resolve into
};

// $XDG_DATA_HOME/applications, $XDG_CONFIG_HOME/mimeapps.list, $XDG_DATA_HOME/mime; the user's
// folders are those two and the home folder.
AssociationPlaces UserPlaces();

// /usr/local/share/applications, /etc/xdg/mimeapps.list, /usr/local/share/mime; fixed, whatever
// the environment says.
AssociationPlaces MachinePlaces();
