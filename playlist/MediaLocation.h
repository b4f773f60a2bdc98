#pragma once
// What the user names is a local path or a stream address; the playlist and the window tell them
// apart here. A file:// URI names a local path.
#include <QDir>
#include <QString>

// True when name is "scheme://..." with a scheme the splitter streams from (http, https, rtmp,
// rtsp, mms, ftp, udp and their variants), letter case aside.
bool IsStreamAddress(const QString& name);

// True for a stream address the player opens: srt, udp and rtp only when they name a host to
// reach, never listening on every interface (platform/address/StreamAddress.h).
bool IsPermittedAddress(const QString& name);

// What the player opens for a name typed or handed over: a permitted address as it is, a file URI
// as its local path, any other name as a local path resolved against base (so that "pipe:0" or
// "concat:a" is a file of that name, never an FFmpeg protocol); empty for a stream address that
// is not permitted.
QString OpenableName(const QString& name, const QDir& base);

// The local path of a file:// URI; any other name unchanged.
QString LocalName(const QString& name);

// A relative local path resolved against base; stream addresses, file URIs and absolute paths
// unchanged.
QString AbsoluteName(const QString& name, const QDir& base);

// A stream's title: the last part of its address's path, decoded; the host when the path has none.
QString StreamTitle(const QString& address);

// The extension of a stream's path ("webm" for .../film.webm?x=1); empty when it has none.
QString StreamExtension(const QString& address);
