#include "platform/instance/CommandLineRecord.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>

namespace {

// Fixed, so that players built against different Qt versions still understand each other.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;
// The length QDataStream writes for a null string.
constexpr quint32 kNullString = 0xFFFFFFFF;

enum class Parsed { Incomplete, Corrupt, Complete };

// Reads the record as QDataStream wrote it (big-endian counts, UTF-16 strings), checking every
// count against the bytes it claims before anything is allocated for it.
class RecordParser {
public:
    explicit RecordParser(QByteArrayView bytes) : bytes_(bytes) {}

    Parsed Parse(CommandLineRecord& record)
    {
        if (!Number(record.tag)) return Parsed::Incomplete;
        if (record.tag != kCommandLineTag) return Parsed::Complete;
        quint32 count = 0;
        if (!Number(count)) return Parsed::Incomplete;
        // Each string takes at least its four length bytes.
        if (count > kMaxCommandLineRecordBytes / 4) return Parsed::Corrupt;
        for (quint32 i = 0; i < count; ++i) {
            quint32 length = 0;
            if (!Number(length)) return Parsed::Incomplete;
            if (length == kNullString) {
                record.arguments.append(QString());
                continue;
            }
            if (length % 2 != 0 || length > kMaxCommandLineRecordBytes) return Parsed::Corrupt;
            if (bytes_.size() - at_ < static_cast<qsizetype>(length)) return Parsed::Incomplete;
            QString text(length / 2, Qt::Uninitialized);
            qFromBigEndian<char16_t>(bytes_.data() + at_, length / 2, text.data());
            at_ += length;
            record.arguments.append(text);
        }
        return Parsed::Complete;
    }

    qsizetype Consumed() const { return at_; }

private:
    bool Number(quint32& value)
    {
        if (bytes_.size() - at_ < 4) return false;
        value = qFromBigEndian<quint32>(bytes_.data() + at_);
        at_ += 4;
        return true;
    }

    QByteArrayView bytes_;
    qsizetype at_ = 0;
};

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
    const QByteArray bytes = device.peek(std::min<qint64>(device.bytesAvailable(), kMaxCommandLineRecordBytes + 1));
    RecordParser parser(QByteArrayView(bytes).first(qMin(bytes.size(), kMaxCommandLineRecordBytes)));
    CommandLineRecord record;
    switch (parser.Parse(record)) {
    case Parsed::Complete: device.skip(parser.Consumed()); return record;
    case Parsed::Incomplete:
        if (bytes.size() <= kMaxCommandLineRecordBytes) return std::nullopt;
        [[fallthrough]];
    case Parsed::Corrupt: device.skip(bytes.size()); return CommandLineRecord{};
    }
    return std::nullopt;
}
