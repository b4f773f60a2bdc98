#version 120
// GLSL 1.20 words for the shader bodies.
#define VERTEX_INPUT attribute
#define VARYING_OUT varying
#define VARYING_IN varying
#define SAMPLE texture2D
#define DECLARE_FRAGMENT_COLOR
#define FRAGMENT_COLOR gl_FragColor
