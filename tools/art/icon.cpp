// icon.cpp -- the desktop icon: the player's ship over a round patch of space.
//
// NOTES: 128 by 128 on the desktop, 192 and 512 for the web app; the ship blown
// up by whole pixels so it stays crisp in a launcher; outside the disc the icon
// is transparent, so it sits on any panel.
#include "art.h"

Image make_icon(const std::vector<Sprite> &s, int size)
{
    Image space = new_canvas(size, size, rgba(0x000000ff));
    paint_space(space, 4242, "0012V");
    Image img = new_canvas(size, size, rgba(0x00000000));
    const float c = size / 2.0f, r = size / 2.0f - 2.0f;
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            float dx = x + 0.5f - c, dy = y + 0.5f - c;
            if (dx * dx + dy * dy <= r * r) put(img, x, y, get(space, x, y));
        }
    UnloadImage(space);
    const Sprite &ship = find_sprite(s, "player_ship");
    const int k = size * 3 / 128 > 1 ? size * 3 / 128 : 1;   // 3 at 128
    stamp_scaled(img, ship, (size - ship.w * k) / 2, (size - ship.h * k) / 2, k);
    return img;
}
