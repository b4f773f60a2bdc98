#pragma once
// Which addresses the player streams from. FFmpeg opens whatever its protocols name: pipes and
// descriptors, nested files (concat:, subfile:, cache:), listening sockets on every interface.
// Only the kinds a player of network streams needs pass, and those that receive (srt, udp, rtp)
// only when they name a host to reach.
#include <string_view>

// True when scheme (letter case aside) is one the player streams from: http, https, hls+http,
// hls+https, the rtmp family, rtsp, rtsps, mms, mmsh, mmst, ftp, srt, udp, rtp.
bool IsStreamScheme(std::string_view scheme);

// True for "scheme://..." with a stream scheme, in caller form where the scheme could also listen:
// a host is named (not empty, not a wildcard) and no listen=1 or mode other than caller is asked.
bool IsPermittedAddress(std::string_view url);
