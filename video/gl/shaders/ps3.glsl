#version 330
// GLSL 3.30 words for the shader bodies; the core profile has no gl_FragColor.
#define VERTEX_INPUT in
#define VARYING_OUT out
#define VARYING_IN in
#define SAMPLE texture
#define DECLARE_FRAGMENT_COLOR out vec4 fragmentColor;
#define FRAGMENT_COLOR fragmentColor
