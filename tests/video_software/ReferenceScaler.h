#pragma once
// A plain model of the software scaler to compare against: each destination pixel worked out on
// its own from the documented rule, with the rounded 64-bit MulDiv done in floating point.
#include "TestPicture.h"

// `destination` keeps its size, stride and padding; its pixels are replaced.
void ReferenceScale(const TestPicture& source, TestPicture& destination);
