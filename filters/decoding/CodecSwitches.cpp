/*
 * Maps codec ids to switch indices through a flat list built from the families, falling back to
 * others_, and keeps one enabled flag per index, all starting true.
 */
#include "filters/decoding/CodecSwitches.h"

CodecSwitches::CodecSwitches(int32_t count, int32_t others, std::vector<Family> families)
    : enabled_(size_t(count), true), others_(others)
{
    for (const Family& family : families)
        for (AVCodecID codec : family.codecs) indexOfCodec_.emplace_back(codec, family.index);
}

int32_t CodecSwitches::IndexOf(AVCodecID codec) const
{
    // If a codec appears in two families, the first one listed wins.
    for (const auto& [id, index] : indexOfCodec_)
        if (id == codec) return index;
    return others_;
}

bool CodecSwitches::Set(int32_t index, bool enabled)
{
    if (index < 0 || index >= Count()) return false;
    enabled_[size_t(index)] = enabled;
    return true;
}

bool CodecSwitches::Get(int32_t index) const { return index >= 0 && index < Count() && enabled_[size_t(index)]; }
