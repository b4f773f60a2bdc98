/*
 * Builds and reads the command line of the elevated repair run, and carries the run out. The
 * requesting side passes "-REGREPAIR" followed by the extensions. The elevated copy takes
 * everything after that switch and refuses a program that someone other than root could change.
 * Under umask 022 it then creates both ProgIds, associates each extension found in the video or
 * audio table, and notifies the desktop once. Remembered lists are replaced by a store that is
 * always empty.
 */
#include "integration/associations/RepairAssociations.h"

#include "integration/associations/FileAssociations.h"
#include "integration/associations/ProcessRunner.h"
#include "integration/associations/RegisteredLists.h"
#include "integration/associations/RootOnlyInstall.h"
#include "playlist/MediaTypes.h"

#include <QCoreApplication>

#include <algorithm>

#include <sys/stat.h>

namespace {

constexpr char kRepairSwitch[] = "-REGREPAIR";

template <std::size_t N>
bool InTable(const QString& ext, const std::array<MediaType, N>& table)
{
    // An extension matches only when it equals a table entry's Ext exactly, letter case included.
    return std::any_of(table.begin(), table.end(), [&](const MediaType& type) { return ext == type.Ext; });
}

// The process's umask for as long as it lives; the previous one afterwards.
class ScopedUmask {
public:
    // umask returns the previous mask, and the destructor restores it. Copying is deleted, so the
    // mask is restored exactly once.
    explicit ScopedUmask(mode_t mask) : previous_(umask(mask)) {}
    ~ScopedUmask() { umask(previous_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t previous_;
};

// The elevated run is handed its extensions; it reads and keeps no remembered lists.
class NoLists final : public RegisteredLists {
public:
    QStringList Read(const QString&) override { return {}; }
    void Write(const QString&, const QStringList&) override {}
};

}  // namespace

QStringList RepairRequestArguments(const QStringList& video, const QStringList& audio)
{
    return QStringList{kRepairSwitch} + video + audio;
}

QStringList RepairExtensions(const QStringList& arguments)
{
    // The search starts at index 1, so the program path is never taken for the switch. For
    // example, ["/usr/bin/x", "-REGREPAIR", "avi", "mp3"] gives ["avi", "mp3"]; without the switch
    // the result is empty.
    const qsizetype at = arguments.indexOf(kRepairSwitch, 1);
    return at < 0 ? QStringList() : arguments.mid(at + 1);
}

QString RepairAssociations(const QStringList& arguments)
{
    SystemProcessRunner runner;
    return RepairAssociations(MachinePlaces(), QCoreApplication::applicationFilePath(), RepairExtensions(arguments),
                              runner);
}

QString RepairAssociations(const AssociationPlaces& places, const QString& program, const QStringList& extensions,
                           ProcessRunner& runner)
{
    // The check comes before anything is written, so a refused program leaves the system folders
    // untouched.
    if (const QString fault = RootOnlyInstallFault(program); !fault.isEmpty())
        return QStringLiteral(
                   "refusing the system-wide associations: %1; they may name only a program that "
                   "root alone can change")
            .arg(fault);
    // The umask belongs to the whole process, so it applies to everything this process creates
    // until the function returns.
    const ScopedUmask readableByAll(022);
    NoLists noLists;
    FileAssociations associations(places, program, runner, noLists);
    associations.CreateProgId(kVideoProgId);
    associations.CreateProgId(kAudioProgId);
    // Video extensions are handled first, then audio. An extension found in neither table is
    // dropped, so the arguments can only name types from our own tables.
    for (const QString& ext : extensions) {
        if (InTable(ext, VideoTypes)) associations.Associate('.' + ext, kVideoProgId);
    }
    for (const QString& ext : extensions) {
        if (InTable(ext, AudioTypes)) associations.Associate('.' + ext, kAudioProgId);
    }
    // Notifies the desktop once, after every association has been written.
    associations.NotifyAssociationsChanged();
    return {};
}
