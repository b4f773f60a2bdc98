#pragma once
// The picture-adjustment shader's constant registers, c3 to c8, as the engine sets them through
// the renderer's control interface (`SetPSConstant`) and the presenter hands them to the shader.
#include <cstdint>

inline constexpr int32_t kBrightnessRegister = 3;
inline constexpr int32_t kContrastRegister = 4;
inline constexpr int32_t kHueRegister = 5;  // kept by the shader, set by nobody
inline constexpr int32_t kSaturationRegister = 6;
inline constexpr int32_t kVibranceRegister = 7;
inline constexpr int32_t kSharpnessRegister = 8;

inline constexpr int32_t kFirstPictureRegister = kBrightnessRegister;
inline constexpr int32_t kPictureRegisterCount = 6;
