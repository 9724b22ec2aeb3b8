// probe_state.h -- the probe's state read by key, for the C++ tests (probe.cpp lists the keys).
//
// NOTES: the text is probe_describe's, `key value...` a line. A test asks the game where a
// button, item or choice is through these, never by a place of its own. Nothing allocated.
#pragma once

#include <stdio.h>    // Required for: sscanf()
#include <string.h>   // Required for: strlen(), strncmp(), strchr()

#include "raylib.h"   // Required for: Rectangle, Vector2

// The values of KEY's line (the text after "KEY "), up to its end; nullptr when no line has it.
inline const char *probe_value(const char *text, const char *key)
{
    size_t n = strlen(key);
    for (const char *line = text; line != nullptr && *line != '\0';) {
        if (strncmp(line, key, n) == 0 && (line[n] == ' ' || line[n] == '\n')) return line + n + (line[n] == ' ');
        line = strchr(line, '\n');
        if (line != nullptr) line++;
    }
    return nullptr;
}

// KEY's first value as a whole number; FALLBACK when the line is missing or holds none.
inline int probe_int(const char *text, const char *key, int fallback)
{
    const char *v = probe_value(text, key);
    int n;
    return v != nullptr && sscanf(v, "%d", &n) == 1 ? n : fallback;
}

// The rectangle of place.NAME (e.g. "button.pass_time", "title.exit"); false when not shown.
inline bool probe_place(const char *text, const char *name, Rectangle *out)
{
    char key[96];
    snprintf(key, sizeof key, "place.%s", name);
    const char *v = probe_value(text, key);
    return v != nullptr && sscanf(v, "%f %f %f %f", &out->x, &out->y, &out->width, &out->height) == 4;
}

// The middle of place.NAME, where a player aims; false when not shown.
inline bool probe_place_middle(const char *text, const char *name, Vector2 *out)
{
    Rectangle r;
    if (!probe_place(text, name, &r)) return false;
    *out = Vector2{ r.x + r.width / 2.0f, r.y + r.height / 2.0f };
    return true;
}
