#pragma once
// dwInterlaceFlags of VIDEOINFOHEADER2, as far as the decoder describes interlaced pictures.
#include <cstdint>

inline constexpr uint32_t AMINTERLACE_IsInterlaced = 0x01;
inline constexpr uint32_t AMINTERLACE_Field1First = 0x04;
inline constexpr uint32_t AMINTERLACE_FieldPatBothRegular = 0x20;
inline constexpr uint32_t AMINTERLACE_DisplayModeBobOrWeave = 0x80;
