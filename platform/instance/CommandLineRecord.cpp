#include "platform/instance/CommandLineRecord.h"

#include <QDataStream>
#include <QIODevice>

namespace {

// Fixed, so that players built against different Qt versions still understand each other.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;

}  // namespace

QByteArray EncodeCommandLineRecord(quint32 tag, const QStringList& arguments)
{
    QByteArray record;
    QDataStream out(&record, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << tag << arguments;
    return record;
}

std::optional<CommandLineRecord> ReadCommandLineRecord(QIODevice& device)
{
    QDataStream in(&device);
    in.setVersion(kStreamVersion);
    in.startTransaction();
    CommandLineRecord record;
    in >> record.tag;
    if (record.tag == kCommandLineTag) in >> record.arguments;
    if (in.commitTransaction()) return record;
    if (in.status() == QDataStream::ReadCorruptData) return CommandLineRecord{};
    return std::nullopt;
}
