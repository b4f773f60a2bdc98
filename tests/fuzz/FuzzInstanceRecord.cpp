// The single-instance record reader on any bytes a peer could send: records one after another
// until the bytes run out, each read consuming some.
#include "platform/instance/CommandLineRecord.h"

#include <QBuffer>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    while (device.bytesAvailable() > 0) {
        const qint64 before = device.pos();
        const auto record = ReadCommandLineRecord(device);
        if (!record) break;
        if (device.pos() <= before) __builtin_trap();
    }
    return 0;
}
