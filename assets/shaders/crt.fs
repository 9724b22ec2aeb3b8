// crt.fs -- a gentle cathode-ray look: slight bulge, scanlines, shadow mask, vignette.

precision highp float;   // the scanline phase runs to thousands of radians

in vec2 fragTexCoord;
in vec4 fragColor;

uniform sampler2D texture0;
uniform vec4 colDiffuse;

uniform vec2 size;   // screen_size: the picture's size in pixels, 1280 by 1024 whatever the window

out vec4 finalColor;

void main()
{
    vec2 uv = fragTexCoord;
    vec2 c = uv - 0.5;
    // A small bulge: enough to feel curved, never enough to lose the HUD corners.
    uv = 0.5 + c * (1.0 + 0.035 * dot(c, c));
    if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0) {
        finalColor = vec4(0.0, 0.0, 0.0, 1.0);
        return;
    }
    vec3 color = texture(texture0, uv).rgb;
    float line = 0.88 + 0.12 * sin(uv.y * size.y * 3.14159);
    float column = mod(floor(uv.x * size.x), 3.0);
    vec3 mask = vec3(column == 0.0 ? 1.04 : 0.98, column == 1.0 ? 1.04 : 0.98, column == 2.0 ? 1.04 : 0.98);
    float vignette = clamp(1.0 - 0.6 * pow(length(c) * 1.2, 3.0), 0.0, 1.0);
    color = color * line * mask * vignette * 1.06;
    finalColor = vec4(color, 1.0) * colDiffuse * fragColor;
}
