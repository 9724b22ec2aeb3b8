// icon.cpp -- the desktop icon: the player's ship over a round patch of space.
//
// NOTES: 128 by 128, the ship blown up by whole pixels so it stays crisp in a
// launcher; outside the disc the icon is transparent, so it sits on any panel.
#include "art.h"

static const int ICON_SIZE = 128;

Image make_icon(const std::vector<Sprite> &s)
{
    Image space = new_canvas(ICON_SIZE, ICON_SIZE, rgba(0x000000ff));
    paint_space(space, 4242, "0012V");
    Image img = new_canvas(ICON_SIZE, ICON_SIZE, rgba(0x00000000));
    const float c = ICON_SIZE / 2.0f, r = ICON_SIZE / 2.0f - 2.0f;
    for (int y = 0; y < ICON_SIZE; y++)
        for (int x = 0; x < ICON_SIZE; x++) {
            float dx = x + 0.5f - c, dy = y + 0.5f - c;
            if (dx * dx + dy * dy <= r * r) put(img, x, y, get(space, x, y));
        }
    UnloadImage(space);
    const Sprite &ship = find_sprite(s, "player_ship");
    const int k = 3;
    stamp_scaled(img, ship, (ICON_SIZE - ship.w * k) / 2, (ICON_SIZE - ship.h * k) / 2, k);
    return img;
}
