#pragma once
// The player's file associations on an XDG desktop, in one scope (the user's folders, or the
// system-wide ones of the elevated repair). A file class ("Orbisk.Video", "Orbisk.Audio") is our
// desktop entry of that name; an extension is associated with it when, for each MIME type of the
// extension, the entry is the first one in [Default Applications] of the scope's mimeapps.list.
// Another application named there is the user's choice that Associate replaces. GUI thread.
#include "integration/associations/AssociationPlaces.h"
#include "integration/associations/RegisteredLists.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class MimeAppsList;
class ProcessRunner;

inline constexpr char kVideoProgId[] = "Orbisk.Video";
inline constexpr char kAudioProgId[] = "Orbisk.Audio";

class FileAssociations {
public:
    // program: the full path the desktop entries start; lists: where the remembered lists are kept.
    FileAssociations(AssociationPlaces places, QString program, ProcessRunner& runner, RegisteredLists& lists);

    // What the user last saved (extensions without the dot, table order); loaded by
    // ProgIdIsCurrent, written by SaveRegisteredLists.
    QStringList RegisteredVideo;
    QStringList RegisteredAudio;

    // False when the class's desktop entry is missing. Otherwise loads the class's remembered list
    // (when not empty) and tells whether the entry is the one CreateProgId writes now.
    bool ProgIdIsCurrent(const QString& progid);
    // Writes the class's desktop entry; errors are ignored.
    void CreateProgId(const QString& progid);

    // ext with its dot. A MIME type that both tables hold (video/3gpp) counts as associated with
    // either of our entries.
    bool IsAssociated(const QString& ext, const QString& progid);
    // ext with its dot. Makes our entry the first default and the first added association of each
    // of the extension's types (other applications stay listed after it) and takes it out of
    // [Removed Associations]; installs our MIME package first when a type is ours. False when the
    // extension has no type or a file cannot be written.
    bool Associate(const QString& ext, const QString& progid);
    // Nothing to do on XDG: a default entry wins over every other application's claim on a type.
    void SuppressPackagedOpenWith(const QString& ext);
    // ext without its dot: takes our entries out of the defaults of its types; another
    // application's default stays. Errors are ignored.
    void ClearUserAssociation(const QString& ext);
    // Writes both remembered lists to the lists' store.
    void SaveRegisteredLists();
    // Recreates stale desktop entries and reloads the remembered lists; true when some are
    // remembered and every one of them is still associated.
    bool AllAssociated();
    // Tells the desktop that associations changed (update-desktop-database on the entries).
    void NotifyAssociationsChanged();
    // Starts this program elevated with "-REGREPAIR" and the remembered lists, to do what this
    // scope could not; true when the request was started. Never for a program that someone other
    // than root could change (RootOnlyInstallFault): the repair would refuse it.
    bool RequestRepair();

private:
    QByteArray EntryText(const QString& progid);
    const QStringList& ClassMimeTypes(const QString& progid);
    bool InstallOwnMimePackage();
    // Reads the scope's mimeapps.list, applies the edit and replaces the file when it changed.
    bool EditMimeApps(const std::function<void(MimeAppsList&)>& edit);

    AssociationPlaces places_;
    QString program_;
    ProcessRunner& runner_;
    RegisteredLists& lists_;
    QHash<QString, QStringList> classMimeTypes_;
};

// The desktop id of a class: "Orbisk.Video.desktop".
QString DesktopId(const QString& progid);
