#version 100
// edge_fade_100.fs -- edge_fade_330.fs for OpenGL ES 2 / WebGL 1: the same picture.

precision highp float;

varying vec2 fragTexCoord;
varying vec4 fragColor;

uniform sampler2D texture0;
uniform vec4 colDiffuse;

void main()
{
    // The game composes into a 1280-pixel-wide target.
    float x = gl_FragCoord.x / 1280.0;
    float fade = smoothstep(0.0, 0.3, x) * smoothstep(0.0, 0.3, 1.0 - x);
    vec4 texel = texture2D(texture0, fragTexCoord) * colDiffuse * fragColor;
    gl_FragColor = vec4(texel.rgb, texel.a * fade);
}
