// edge_fade.fs -- fades a drawn band out towards the left and right screen edges.

precision highp float;

in vec2 fragTexCoord;
in vec4 fragColor;

uniform sampler2D texture0;
uniform vec4 colDiffuse;

out vec4 finalColor;

void main()
{
    // The game composes into a 1280-pixel-wide target.
    float x = gl_FragCoord.x / 1280.0;
    float fade = smoothstep(0.0, 0.3, x) * smoothstep(0.0, 0.3, 1.0 - x);
    vec4 texel = texture(texture0, fragTexCoord) * colDiffuse * fragColor;
    finalColor = vec4(texel.rgb, texel.a * fade);
}
