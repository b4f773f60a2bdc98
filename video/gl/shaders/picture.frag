uniform sampler2D S0;
// c0: the step of the sharpening taps, per axis.
uniform vec2 p1;
uniform float Brightness;
uniform float Contrast;
uniform float Hue;
uniform float Saturation;
uniform float Vibrance;
uniform float sharp_strength;

VARYING_IN vec2 vTexCoord;
DECLARE_FRAGMENT_COLOR

const vec3 kLuma = vec3(0.2126, 0.7152, 0.0722);

vec4 Sharpened(vec4 centre)
{
    // The taps were laid out with v running down; ours runs up, hence the mirrored y.
    vec4 around = SAMPLE(S0, vTexCoord + p1 * vec2(0.24, 0.72))
                + SAMPLE(S0, vTexCoord + p1 * vec2(-0.72, 0.24))
                + SAMPLE(S0, vTexCoord + p1 * vec2(0.72, -0.24))
                + SAMPLE(S0, vTexCoord + p1 * vec2(-0.24, -0.72));
    vec4 high = centre - 0.25 * around;
    float detail = sharp_strength * dot(high, vec4(0.325278, 1.094256, 0.110466, 0.0));
    return sharp_strength > 0.0 ? centre + detail : centre;
}

vec3 HueRotated(vec3 rgb)
{
    float theta = 6.28318530718 * fract(Hue / 720.0 + 0.5) - 3.14159265359;
    float s = sin(theta) * 0.57735;
    float c = cos(theta);
    float a = 2.0 * s * s - 2.0 * c * s;
    float b = 2.0 * s * s + 2.0 * c * s;
    float e = 1.0 - 4.0 * s * s;
    return vec3(dot(rgb, vec3(e, a, b)), dot(rgb, vec3(b, e, a)), dot(rgb, vec3(a, b, e)));
}

vec4 WithVibrance(vec4 colour)
{
    float spread = max(colour.r, max(colour.g, colour.b)) - min(colour.r, min(colour.g, colour.b));
    float gain = 1.0 + Vibrance * (1.0 - spread);
    float luma = dot(colour.rgb, kLuma);
    return luma + gain * (colour - luma);
}

void main()
{
    vec4 colour = Sharpened(SAMPLE(S0, vTexCoord));
    colour.rgb = HueRotated(colour.rgb);
    colour.rgb = (colour.rgb - 0.5) * (1.0 + Contrast) + Brightness + 0.5;
    float luma = dot(colour.rgb, kLuma);
    colour.rgb = luma + Saturation * (colour.rgb - luma);
    if (Vibrance > 0.0)
        colour = WithVibrance(colour);
    FRAGMENT_COLOR = colour;
}
