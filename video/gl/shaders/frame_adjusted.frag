// The frame straight into the window with the picture adjustments (sharpening needs the
// stretched picture, so it keeps the two passes). The quad covers the whole window: texture
// coordinates outside 0..1 are the letterbox bars, black before the adjustments as when the
// bars are part of the stretched picture.
VARYING_IN vec2 vTexCoord;
DECLARE_FRAGMENT_COLOR

void main()
{
    bool inside = all(greaterThanEqual(vTexCoord, vec2(0.0))) && all(lessThanEqual(vTexCoord, vec2(1.0)));
    FRAGMENT_COLOR = Adjusted(inside ? FrameColour(vTexCoord) : vec4(0.0, 0.0, 0.0, 1.0));
}
