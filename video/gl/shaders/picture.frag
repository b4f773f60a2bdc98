uniform sampler2D S0;
// c0: the step of the sharpening taps, per axis.
uniform vec2 p1;
uniform float sharp_strength;

VARYING_IN vec2 vTexCoord;
DECLARE_FRAGMENT_COLOR

vec4 Sharpened(vec4 centre)
{
    // Four more samples per pixel: only when sharpening is on.
    if (sharp_strength <= 0.0)
        return centre;
    // The taps were laid out with v running down; ours runs up, hence the mirrored y.
    vec4 around = SAMPLE(S0, vTexCoord + p1 * vec2(0.24, 0.72))
                + SAMPLE(S0, vTexCoord + p1 * vec2(-0.72, 0.24))
                + SAMPLE(S0, vTexCoord + p1 * vec2(0.72, -0.24))
                + SAMPLE(S0, vTexCoord + p1 * vec2(-0.24, -0.72));
    vec4 high = centre - 0.25 * around;
    float detail = sharp_strength * dot(high, vec4(0.325278, 1.094256, 0.110466, 0.0));
    return centre + detail;
}

void main()
{
    FRAGMENT_COLOR = Adjusted(Sharpened(SAMPLE(S0, vTexCoord)));
}
