// The stretch pass: the frame's colours as they are.
VARYING_IN vec2 vTexCoord;
DECLARE_FRAGMENT_COLOR

void main()
{
    FRAGMENT_COLOR = FrameColour(vTexCoord);
}
