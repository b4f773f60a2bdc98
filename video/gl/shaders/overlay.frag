// The subtitle overlay: premultiplied colour, blended over the picture by the fixed function.
uniform sampler2D overlay;

VARYING_IN vec2 vTexCoord;
DECLARE_FRAGMENT_COLOR

void main()
{
    FRAGMENT_COLOR = SAMPLE(overlay, vTexCoord);
}
