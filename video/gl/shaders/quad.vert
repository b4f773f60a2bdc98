VERTEX_INPUT vec2 position;
VERTEX_INPUT vec2 texCoord;
VARYING_OUT vec2 vTexCoord;

void main()
{
    vTexCoord = texCoord;
    gl_Position = vec4(position, 0.0, 1.0);
}
