#version 100
// mosaic_100.fs -- mosaic_330.fs for OpenGL ES 2 / WebGL 1: the same picture.

precision highp float;

varying vec2 fragTexCoord;
varying vec4 fragColor;

uniform sampler2D texture0;
uniform vec4 colDiffuse;

uniform float mosaic_size;   // block width as a share of the picture width
uniform float aspect;        // width over height, keeps the blocks square

void main()
{
    vec2 uv = fragTexCoord;
    if (mosaic_size > 0.0005) {
        vec2 block = vec2(mosaic_size, mosaic_size * aspect);
        uv = (floor(uv / block) + 0.5) * block;
    }
    gl_FragColor = texture2D(texture0, uv) * colDiffuse * fragColor;
}
