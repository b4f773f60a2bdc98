#pragma once
// What travels over the instance socket. The later process writes one record: the tag, then its
// whole argument list (program path first). The first process answers one byte when it has read
// the record and another after it applied it.
#include <QStringList>

#include <optional>

class QIODevice;

inline constexpr quint32 kCommandLineTag = 67542;
inline constexpr char kRecordReceived = 'R';
inline constexpr char kRecordApplied = 'A';
// The most a record may take, far above any command line: a peer cannot make the first process
// buffer or allocate more.
inline constexpr qsizetype kMaxCommandLineRecordBytes = 1 << 20;

struct CommandLineRecord {
    quint32 tag = 0;
    QStringList arguments;  // read only for kCommandLineTag
};

QByteArray EncodeCommandLineRecord(quint32 tag, const QStringList& arguments);

// Nothing while the record is incomplete (nothing is consumed then). Data that cannot be a record,
// or a record over kMaxCommandLineRecordBytes, reads as a record with tag 0, which no one applies.
std::optional<CommandLineRecord> ReadCommandLineRecord(QIODevice& device);
