// The picture adjustments that need no neighbours: hue, brightness/contrast, saturation and
// vibrance, in that order.
uniform float Brightness;
uniform float Contrast;
uniform float Hue;
uniform float Saturation;
uniform float Vibrance;

const vec3 kLuma = vec3(0.2126, 0.7152, 0.0722);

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

vec4 Adjusted(vec4 colour)
{
    // Hue 0 is the identity; skipping it spares a sine and a cosine per pixel.
    if (Hue != 0.0)
        colour.rgb = HueRotated(colour.rgb);
    colour.rgb = (colour.rgb - 0.5) * (1.0 + Contrast) + Brightness + 0.5;
    float luma = dot(colour.rgb, kLuma);
    colour.rgb = luma + Saturation * (colour.rgb - luma);
    if (Vibrance > 0.0)
        colour = WithVibrance(colour);
    return colour;
}
