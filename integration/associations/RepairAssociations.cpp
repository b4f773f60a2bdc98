#include "integration/associations/RepairAssociations.h"

#include "integration/associations/FileAssociations.h"
#include "integration/associations/ProcessRunner.h"
#include "playlist/MediaTypes.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

constexpr char kRepairSwitch[] = "-REGREPAIR";

template <std::size_t N>
bool InTable(const QString& ext, const std::array<MediaType, N>& table)
{
    return std::any_of(table.begin(), table.end(), [&](const MediaType& type) { return ext == type.Ext; });
}

}  // namespace

QStringList RepairRequestArguments(const QStringList& video, const QStringList& audio)
{
    return QStringList{kRepairSwitch} + video + audio;
}

QStringList RepairExtensions(const QStringList& arguments)
{
    const qsizetype at = arguments.indexOf(kRepairSwitch, 1);
    return at < 0 ? QStringList() : arguments.mid(at + 1);
}

void RepairAssociations(const QStringList& arguments)
{
    SystemProcessRunner runner;
    RepairAssociations(MachinePlaces(), QCoreApplication::applicationFilePath(), RepairExtensions(arguments), runner);
}

void RepairAssociations(const AssociationPlaces& places, const QString& program, const QStringList& extensions,
                        ProcessRunner& runner)
{
    FileAssociations associations(places, program, runner);
    associations.CreateProgId(kVideoProgId);
    associations.CreateProgId(kAudioProgId);
    for (const QString& ext : extensions) {
        if (InTable(ext, VideoTypes)) associations.Associate('.' + ext, kVideoProgId);
    }
    for (const QString& ext : extensions) {
        if (InTable(ext, AudioTypes)) associations.Associate('.' + ext, kAudioProgId);
    }
    associations.NotifyAssociationsChanged();
}
