// wave.fs -- ripples a sprite by two sine waves moving over time.

precision highp float;

in vec2 fragTexCoord;
in vec4 fragColor;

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

out vec4 finalColor;

void main()
{
    // Waves are laid out in screen pixels so every sprite ripples alike.
    vec2 pixel = gl_FragCoord.xy / max(size, vec2(1.0));
#if __VERSION__ >= 130
    vec2 texel = 1.0 / vec2(textureSize(texture0, 0));
#else
    // GLSL 100 has no textureSize(): the texel is that of the one sheet the game
    // draws through this shader, the 1024 by 32 sprite sheet of sparks (tex_32x).
    const vec2 texel = vec2(1.0 / 1024.0, 1.0 / 32.0);
#endif
    vec2 shift;
    shift.x = sin(pixel.y * freqX + secondes * speedX) * ampX * texel.x * 0.25;
    shift.y = cos(pixel.x * freqY + secondes * speedY) * ampY * texel.y * 0.25;
    finalColor = texture(texture0, fragTexCoord + shift) * colDiffuse * fragColor;
}
