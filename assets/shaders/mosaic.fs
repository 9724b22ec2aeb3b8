// mosaic.fs -- pixelates the whole picture into square blocks.

precision highp float;

in vec2 fragTexCoord;
in vec4 fragColor;

uniform sampler2D texture0;
uniform vec4 colDiffuse;

uniform float mosaic_size;   // block width as a share of the picture width
uniform float aspect;        // width over height, keeps the blocks square

out vec4 finalColor;

void main()
{
    vec2 uv = fragTexCoord;
    if (mosaic_size > 0.0005) {
        vec2 block = vec2(mosaic_size, mosaic_size * aspect);
        uv = (floor(uv / block) + 0.5) * block;
    }
    finalColor = texture(texture0, uv) * colDiffuse * fragColor;
}
