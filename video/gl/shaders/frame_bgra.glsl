// RGB32 frames: the texture is uploaded as GL_BGRA, so its rgb is already in order.
uniform sampler2D frame;

vec4 FrameColour(vec2 at)
{
    return vec4(SAMPLE(frame, at).rgb, 1.0);
}
