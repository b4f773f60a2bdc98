// YV12 frames: luma, Cb and Cr each in a one-channel texture (units 0, 1, 2).
uniform sampler2D luma;
uniform sampler2D cb;
uniform sampler2D cr;
// Range expansion and matrix, both folded into one affine map by FrameProgram::SetColors.
uniform mat3 yuvToRgb;
uniform vec3 rgbOffset;

vec4 FrameColour(vec2 at)
{
    vec3 yuv = vec3(SAMPLE(luma, at).r, SAMPLE(cb, at).r, SAMPLE(cr, at).r);
    return vec4(yuvToRgb * yuv + rgbOffset, 1.0);
}
