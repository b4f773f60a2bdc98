/*
 * A url is classified by the protocol libavformat picks for it. A local name counts as special
 * only when stat succeeds and finds something that is not a regular file.
 */
#include "filters/splitter/LocalSource.h"

#include <sys/stat.h>

#include <cstring>

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/avstring.h>
}

bool IsLocalFile(const std::string& url)
{
    const char* protocol = avio_find_protocol_name(url.c_str());
    return protocol && std::strcmp(protocol, "file") == 0;
}

bool IsLocalSpecialFile(const std::string& url)
{
    if (!IsLocalFile(url)) return false;
    const char* path = url.c_str();
    av_strstart(path, "file:", &path);
    struct stat status {};
    return stat(path, &status) == 0 && !S_ISREG(status.st_mode);
}
