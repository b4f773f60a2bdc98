// The texture is uploaded as GL_BGRA, so its rgb is already in order.
uniform sampler2D frame;

VARYING_IN vec2 vTexCoord;
DECLARE_FRAGMENT_COLOR

void main()
{
    FRAGMENT_COLOR = vec4(SAMPLE(frame, vTexCoord).rgb, 1.0);
}
