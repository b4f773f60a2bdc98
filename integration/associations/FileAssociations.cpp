/*
 * Keeps one scope's associations. Our two desktop entries live in places_.applications, and each
 * extension's claim is a set of lines in places_.mimeAppsList; both are read and written only
 * through ReadConfined and WriteConfined with places_.roots. Each class's MIME types are worked
 * out once from its media table and cached. They become the entry's MimeType line and decide when
 * the other class's default still counts. RegisteredVideo and RegisteredAudio are public:
 * ProgIdIsCurrent fills them from the store, RequestRepair passes them on and SaveRegisteredLists
 * writes them back.
 */
#include "integration/associations/FileAssociations.h"

#include "integration/associations/ConfinedFile.h"
#include "integration/associations/DesktopEntry.h"
#include "integration/associations/ExtensionMimeTypes.h"
#include "integration/associations/MimeAppsList.h"
#include "integration/associations/OwnMimePackage.h"
#include "integration/associations/ProcessRunner.h"
#include "integration/associations/RepairAssociations.h"
#include "integration/associations/RootOnlyInstall.h"
#include "integration/associations/RunElevated.h"
#include "playlist/MediaTypes.h"

#include <QFileInfo>

#include <span>

namespace {

QString WithoutDot(const QString& ext) { return ext.startsWith('.') ? ext.mid(1) : ext; }

// Any id other than the video class counts as audio, so video maps to audio and everything else
// maps to video.
QString OtherProgId(const QString& progid) { return progid == kVideoProgId ? kAudioProgId : kVideoProgId; }

// As in OtherProgId, anything that is not the video class gets the audio table.
std::span<const MediaType> TableOf(const QString& progid)
{
    if (progid == kVideoProgId) return VideoTypes;
    return AudioTypes;
}

// Removes every occurrence of each removed id, so duplicates go too; the caller's list is
// untouched because ids is a copy.
QStringList Without(QStringList ids, const QStringList& removed)
{
    for (const QString& id : removed) ids.removeAll(id);
    return ids;
}

}  // namespace

QString DesktopId(const QString& progid) { return progid + ".desktop"; }

FileAssociations::FileAssociations(AssociationPlaces places, QString program, ProcessRunner& runner,
                                   RegisteredLists& lists)
    : places_(std::move(places)), program_(std::move(program)), runner_(runner), lists_(lists)
{
}

const QStringList& FileAssociations::ClassMimeTypes(const QString& progid)
{
    // The result is cached for the object's life, and the MIME database is not asked again, so
    // types it learns later are seen only by a new object.
    auto found = classMimeTypes_.find(progid);
    if (found == classMimeTypes_.end()) {
        QStringList types;
        for (const MediaType& type : TableOf(progid)) {
            for (const QString& mime : MimeTypesOfExtension(type.Ext)) {
                // A type shared by several extensions appears once, in the order the table first
                // yields it.
                if (!types.contains(mime)) types << mime;
            }
        }
        found = classMimeTypes_.insert(progid, types);
    }
    return *found;
}

QByteArray FileAssociations::EntryText(const QString& progid)
{
    const QString icon = progid == kVideoProgId ? "video-x-generic" : "audio-x-generic";
    return DesktopEntryText({"Orbisk", icon, program_, ClassMimeTypes(progid)});
}

bool FileAssociations::ProgIdIsCurrent(const QString& progid)
{
    const QString path = places_.applications + '/' + DesktopId(progid);
    if (!QFileInfo::exists(path)) return false;
    const QStringList registered = lists_.Read(progid);
    // Only a non-empty stored list replaces the member, so a class with nothing stored keeps its
    // current list, which is empty after AllAssociated clears it.
    if (!registered.isEmpty()) (progid == kVideoProgId ? RegisteredVideo : RegisteredAudio) = registered;
    // The file is compared byte for byte with the text that would be written now, so a changed
    // program path or MIME type set makes it stale; a file resolving outside the roots gives
    // nothing and never matches.
    return ReadConfined(path, places_.roots) == EntryText(progid);
}

void FileAssociations::CreateProgId(const QString& progid)
{
    WriteConfined(places_.applications + '/' + DesktopId(progid), EntryText(progid), places_.roots);
}

bool FileAssociations::IsAssociated(const QString& ext, const QString& progid)
{
    const QStringList types = MimeTypesOfExtension(WithoutDot(ext));
    // A missing mimeapps.list reads as empty text, which has no defaults, so any extension with
    // types then answers false.
    const auto text = ReadConfined(places_.mimeAppsList, places_.roots);
    if (types.isEmpty() || !text) return false;
    const MimeAppsList list(*text);
    const QString other = OtherProgId(progid);
    for (const QString& type : types) {
        // Only the first id in [Default Applications] counts; value(0) is empty when the type has
        // no line there.
        const QString current = list.Entries(kDefaultApplications, type).value(0);
        // Example: video/3gpp is in both classes' type lists, so an Orbisk.Audio.desktop default
        // still counts when asking about Orbisk.Video.
        const bool ours =
            current == DesktopId(progid) || (current == DesktopId(other) && ClassMimeTypes(progid).contains(type) &&
                                             ClassMimeTypes(other).contains(type));
        if (!ours) return false;
    }
    return true;
}

bool FileAssociations::Associate(const QString& ext, const QString& progid)
{
    SuppressPackagedOpenWith(ext);
    const QString extension = WithoutDot(ext);
    const QStringList types = MimeTypesOfExtension(extension);
    if (types.isEmpty()) return false;
    // Our own types resolve only once the package is installed and the database rebuilt, so a
    // failure there returns before mimeapps.list is touched.
    if (types.contains(OwnMimeTypeOf(extension)) && !InstallOwnMimePackage()) return false;
    const QString id = DesktopId(progid);
    return EditMimeApps([&](MimeAppsList& list) {
        for (const QString& type : types) {
            for (const char* group : {kDefaultApplications, kAddedAssociations})
                list.SetEntries(group, type, QStringList{id} + Without(list.Entries(group, type), {id}));
            // When our id was the only one there, the empty result deletes the [Removed
            // Associations] line.
            list.SetEntries(kRemovedAssociations, type, Without(list.Entries(kRemovedAssociations, type), {id}));
        }
    });
}

void FileAssociations::SuppressPackagedOpenWith(const QString&) {}

void FileAssociations::ClearUserAssociation(const QString& ext)
{
    const QStringList types = MimeTypesOfExtension(WithoutDot(ext));
    const QStringList ours{DesktopId(kVideoProgId), DesktopId(kAudioProgId)};
    EditMimeApps([&](MimeAppsList& list) {
        for (const QString& type : types)
            list.SetEntries(kDefaultApplications, type, Without(list.Entries(kDefaultApplications, type), ours));
    });
}

void FileAssociations::SaveRegisteredLists()
{
    lists_.Write(kVideoProgId, RegisteredVideo);
    lists_.Write(kAudioProgId, RegisteredAudio);
}

bool FileAssociations::AllAssociated()
{
    // Cleared so that a class whose store is empty ends up empty rather than keeping an older
    // list.
    RegisteredVideo.clear();
    RegisteredAudio.clear();
    for (const char* progid : {kVideoProgId, kAudioProgId}) {
        if (!ProgIdIsCurrent(progid)) CreateProgId(progid);
    }
    // With nothing remembered there is nothing to check, and the answer is false.
    if (RegisteredVideo.isEmpty() && RegisteredAudio.isEmpty()) return false;
    for (const QString& ext : RegisteredVideo) {
        // The lists hold extensions without the dot, while IsAssociated expects one.
        if (!IsAssociated('.' + ext, kVideoProgId)) return false;
    }
    for (const QString& ext : RegisteredAudio) {
        if (!IsAssociated('.' + ext, kAudioProgId)) return false;
    }
    return true;
}

void FileAssociations::NotifyAssociationsChanged() { runner_.Run("update-desktop-database", {places_.applications}); }

bool FileAssociations::RequestRepair()
{
    // A non-empty text from RootOnlyInstallFault means the program fails its check, and then no
    // request is made.
    if (!RootOnlyInstallFault(program_).isEmpty()) return false;
    return RunElevated(runner_, program_, RepairRequestArguments(RegisteredVideo, RegisteredAudio));
}

bool FileAssociations::InstallOwnMimePackage()
{
    const QString path = places_.mimeRoot + "/packages/" + kOwnMimePackageFile;
    const QByteArray package = OwnMimePackage();
    // The write and the database rebuild are skipped when the package is already in place and
    // mime.cache exists; a missing cache forces a rebuild.
    if (ReadConfined(path, places_.roots) == package && QFileInfo::exists(places_.mimeRoot + "/mime.cache"))
        return true;
    // The rebuild runs only after a successful write, and either step failing gives false.
    return WriteConfined(path, package, places_.roots) && runner_.Run("update-mime-database", {places_.mimeRoot});
}

bool FileAssociations::EditMimeApps(const std::function<void(MimeAppsList&)>& edit)
{
    const auto text = ReadConfined(places_.mimeAppsList, places_.roots);
    // An unreadable file, or one resolving outside the roots, stops the edit; a missing file
    // arrives as empty text and is created by the write.
    if (!text) return false;
    MimeAppsList list(*text);
    edit(list);
    // Unchanged text is not written back, so an edit that changes nothing leaves the file
    // untouched.
    if (list.text() == *text) return true;
    return WriteConfined(places_.mimeAppsList, list.text(), places_.roots);
}
