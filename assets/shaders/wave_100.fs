#version 100
// wave_100.fs -- wave_330.fs for OpenGL ES 2 / WebGL 1: the same picture.
//
// GLSL 100 has no textureSize(): the texel is that of the one sheet the game
// draws through this shader, the 1024 by 32 sprite sheet of sparks (tex_32x).

precision highp float;

varying vec2 fragTexCoord;
varying vec4 fragColor;

uniform sampler2D texture0;
uniform vec4 colDiffuse;

uniform float secondes;   // time, advanced per tick by the game
uniform vec2 size;        // screen size in pixels
uniform float freqX;
uniform float freqY;
uniform float ampX;
uniform float ampY;
uniform float speedX;
uniform float speedY;

const vec2 texel = vec2(1.0 / 1024.0, 1.0 / 32.0);

void main()
{
    // Waves are laid out in screen pixels so every sprite ripples alike.
    vec2 pixel = gl_FragCoord.xy / max(size, vec2(1.0));
    vec2 shift;
    shift.x = sin(pixel.y * freqX + secondes * speedX) * ampX * texel.x * 0.25;
    shift.y = cos(pixel.x * freqY + secondes * speedY) * ampY * texel.y * 0.25;
    gl_FragColor = texture2D(texture0, fragTexCoord + shift) * colDiffuse * fragColor;
}
