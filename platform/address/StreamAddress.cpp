/*
 * Decides whether a URL may be opened as a network stream. The scheme before "://" must be one of
 * the listed stream schemes, compared without regard to letter case. Sending schemes pass
 * outright. The receiving ones (srt, udp, rtp) are refused when their host is missing or a
 * wildcard, or when their query asks to listen. HostOf and AsksToListen pick those pieces out of
 * the authority and the query.
 */
#include "platform/address/StreamAddress.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace {

constexpr std::array<std::string_view, 19> kStreamSchemes{
    "http", "https", "hls+http", "hls+https", "rtmp", "rtmps", "rtmpt", "rtmpe", "rtmpte", "rtmpts",
    "rtsp", "rtsps", "mms",      "mmsh",      "mmst", "ftp",   "srt",   "udp",   "rtp"};

// The schemes that receive: without a host they bind a port on every interface.
constexpr std::array<std::string_view, 3> kReceivingSchemes{"srt", "udp", "rtp"};

// Hosts that mean "every interface".
constexpr std::array<std::string_view, 4> kWildcardHosts{"", "0.0.0.0", "::", "[::]"};

std::string Lower(std::string_view text)
{
    std::string lower(text);
    // std::tolower needs a value that fits an unsigned char, hence the cast before it.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

bool Contains(const auto& list, std::string_view item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

std::string_view HostOf(std::string_view authority)
{
    // "udp://@group:port" and "srt://user@host" name the host after the '@'.
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    if (authority.starts_with('[')) {
        const size_t close = authority.find(']');
        // A bracketed IPv6 host keeps its brackets, so "[::]:5000" gives "[::]", which is on the
        // wildcard list. Without a closing bracket the whole authority is returned.
        return close == std::string_view::npos ? authority : authority.substr(0, close + 1);
    }
    // Without a port, find yields npos and the whole authority is the host.
    return authority.substr(0, authority.find(':'));
}

// Whether a query asks the protocol to wait for callers instead of calling out.
bool AsksToListen(std::string_view query)
{
    while (!query.empty()) {
        const size_t end = query.find('&');
        // The whole pair is lower-cased, so "Listen=1" and "MODE=Listener" both count.
        const std::string pair = Lower(query.substr(0, end));
        const size_t equals = pair.find('=');
        const std::string key = pair.substr(0, equals);
        const std::string value = equals == std::string::npos ? std::string() : pair.substr(equals + 1);
        // "listen" with any value but "0", even with no value at all, counts as listening. So does
        // "mode" with any value but "caller", such as "listener" or "rendezvous".
        if (key == "listen" && value != "0") return true;
        if (key == "mode" && value != "caller") return true;
        if (end == std::string_view::npos) break;
        query.remove_prefix(end + 1);
    }
    return false;
}

}  // namespace

bool IsStreamScheme(std::string_view scheme) { return Contains(kStreamSchemes, Lower(scheme)); }

bool IsPermittedAddress(std::string_view url)
{
    const size_t separator = url.find("://");
    // A URL that starts with "://" has an empty scheme and is refused.
    if (separator == std::string_view::npos || separator == 0) return false;
    const std::string scheme = Lower(url.substr(0, separator));
    if (!IsStreamScheme(scheme)) return false;
    if (!Contains(kReceivingSchemes, scheme)) return true;

    const std::string_view rest = url.substr(separator + 3);
    // The authority ends at the first '/', '?' or '#'; if none occurs, the whole rest is the
    // authority.
    const size_t authorityEnd = rest.find_first_of("/?#");
    if (Contains(kWildcardHosts, Lower(HostOf(rest.substr(0, authorityEnd))))) return false;
    // The query starts at the first '?' and is cut at the '#' that follows it.
    const size_t question = rest.find('?');
    if (question == std::string_view::npos) return true;
    std::string_view query = rest.substr(question + 1);
    query = query.substr(0, query.find('#'));
    return !AsksToListen(query);
}
