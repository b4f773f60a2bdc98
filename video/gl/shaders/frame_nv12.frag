uniform sampler2D luma;
// .r = Cb, .g = Cr
uniform sampler2D chroma;
// Range expansion and matrix, both folded into one affine map by FrameProgram::SetColors.
uniform mat3 yuvToRgb;
uniform vec3 rgbOffset;

VARYING_IN vec2 vTexCoord;
DECLARE_FRAGMENT_COLOR

void main()
{
    vec3 yuv = vec3(SAMPLE(luma, vTexCoord).r, SAMPLE(chroma, vTexCoord).rg);
    FRAGMENT_COLOR = vec4(yuvToRgb * yuv + rgbOffset, 1.0);
}
