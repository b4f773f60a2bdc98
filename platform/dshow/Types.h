/*
 * Plain values shared by the filters and the graph: media time in 100 ns units, the filter and pin
 * states, allocator sizes, and the flag and event numbers that the seeking, stream-selection,
 * buffer and event interfaces pass as bare integers.
 */
#pragma once
// Plain types shared by every filter and the graph.
#include <cstdint>
#include <limits>

// Media time in 100 ns units.
using REFERENCE_TIME = int64_t;
// One second is 10,000,000 units, so 1.5 s is 15,000,000 units; a millisecond is 10,000 units.
inline constexpr REFERENCE_TIME kUnitsPerSecond = 10'000'000;
inline constexpr REFERENCE_TIME kUnitsPerMillisecond = 10'000;
// The largest int64_t value; adding any positive time to it overflows.
inline constexpr REFERENCE_TIME kMaxTime = std::numeric_limits<int64_t>::max();

// The numbers run in order, so Stopped < Paused < Running.
enum FILTER_STATE : int32_t { State_Stopped = 0, State_Paused = 1, State_Running = 2 };
enum PIN_DIRECTION : int32_t { PINDIR_INPUT = 0, PINDIR_OUTPUT = 1 };

struct ALLOCATOR_PROPERTIES {
    int32_t cBuffers = 0;
    int32_t cbBuffer = 0;
    int32_t cbAlign = 0;
    int32_t cbPrefix = 0;
};

// IMemAllocator::GetBuffer flags.
inline constexpr uint32_t AM_GBF_PREVFRAMESKIPPED = 1;
// Each GetBuffer flag is its own bit, so flags combine by OR: NOTASYNCPOINT | NOWAIT is 6.
inline constexpr uint32_t AM_GBF_NOTASYNCPOINT = 2;
inline constexpr uint32_t AM_GBF_NOWAIT = 4;

// IMediaSeeking capabilities and positioning flags.
inline constexpr uint32_t AM_SEEKING_CanSeekAbsolute = 0x1;
// Each capability is a single bit; all six together make 0x3F.
inline constexpr uint32_t AM_SEEKING_CanSeekForwards = 0x2;
inline constexpr uint32_t AM_SEEKING_CanSeekBackwards = 0x4;
inline constexpr uint32_t AM_SEEKING_CanGetCurrentPos = 0x8;
inline constexpr uint32_t AM_SEEKING_CanGetStopPos = 0x10;
inline constexpr uint32_t AM_SEEKING_CanGetDuration = 0x20;

// The low two bits, picked out by PositioningBitsMask, hold one of four modes as a value, not as
// bits: Incremental is 3, not Absolute combined with Relative. SeekToKeyFrame and ReturnTime are
// separate bits above them, so 0x1 | 0x8 = 0x9 means an absolute position with the time returned.
inline constexpr uint32_t AM_SEEKING_NoPositioning = 0x0;
inline constexpr uint32_t AM_SEEKING_AbsolutePositioning = 0x1;
inline constexpr uint32_t AM_SEEKING_RelativePositioning = 0x2;
inline constexpr uint32_t AM_SEEKING_IncrementalPositioning = 0x3;
inline constexpr uint32_t AM_SEEKING_PositioningBitsMask = 0x3;
inline constexpr uint32_t AM_SEEKING_SeekToKeyFrame = 0x4;
inline constexpr uint32_t AM_SEEKING_ReturnTime = 0x8;

// IAMStreamSelect.
inline constexpr uint32_t AMSTREAMSELECTINFO_ENABLED = 0x1;
inline constexpr uint32_t AMSTREAMSELECTINFO_EXCLUSIVE = 0x2;
inline constexpr uint32_t AMSTREAMSELECTENABLE_ENABLE = 0x1;
inline constexpr uint32_t AMSTREAMSELECTENABLE_ENABLEALL = 0x2;

// IAMFilterMiscFlags.
inline constexpr uint32_t AM_FILTER_MISC_FLAGS_IS_RENDERER = 0x1;
inline constexpr uint32_t AM_FILTER_MISC_FLAGS_IS_SOURCE = 0x2;

// Event codes delivered through IMediaEventSink / IMediaEventEx.
inline constexpr int32_t EC_COMPLETE = 0x01;
inline constexpr int32_t EC_USERABORT = 0x02;
inline constexpr int32_t EC_ERRORABORT = 0x03;
inline constexpr int32_t EC_TIME = 0x04;
inline constexpr int32_t EC_REPAINT = 0x05;
inline constexpr int32_t EC_STREAM_ERROR_STOPPED = 0x06;
inline constexpr int32_t EC_STREAM_ERROR_STILLPLAYING = 0x07;
inline constexpr int32_t EC_ERROR_STILLPLAYING = 0x08;
inline constexpr int32_t EC_PALETTE_CHANGED = 0x09;
inline constexpr int32_t EC_VIDEO_SIZE_CHANGED = 0x0A;
inline constexpr int32_t EC_QUALITY_CHANGE = 0x0B;
inline constexpr int32_t EC_SHUTTING_DOWN = 0x0C;
inline constexpr int32_t EC_CLOCK_CHANGED = 0x0D;
inline constexpr int32_t EC_PAUSED = 0x0E;
inline constexpr int32_t EC_OPENING_FILE = 0x10;
inline constexpr int32_t EC_BUFFERING_DATA = 0x11;
inline constexpr int32_t EC_FULLSCREEN_LOST = 0x12;
inline constexpr int32_t EC_ACTIVATE = 0x13;
inline constexpr int32_t EC_NEED_RESTART = 0x14;
inline constexpr int32_t EC_WINDOW_DESTROYED = 0x15;
inline constexpr int32_t EC_DISPLAY_CHANGED = 0x16;
inline constexpr int32_t EC_STARVATION = 0x17;
inline constexpr int32_t EC_STEP_COMPLETE = 0x24;
// Filters' own events start here.
inline constexpr int32_t EC_USER = 0x8000;
