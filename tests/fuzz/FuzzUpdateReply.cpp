// The update host's reply: decoding and reading any body.
#include "integration/update/UpdateReply.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    const UpdateReply reply = ReadUpdateReply(DecodeReply(body));
    for (const QString& change : reply.changes) {
        if (change.isEmpty() || change != change.trimmed()) __builtin_trap();  // trimmed, up to an empty line
    }
    return 0;
}
