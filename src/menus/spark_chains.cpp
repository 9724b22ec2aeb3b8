// spark_chains.cpp -- the burst of glowing lines a closing menu leaves behind.
//
// NOTES: each side of an outline becomes one chain of 33 points, both corners
// included, so neighbouring sides start from the same spot. Every point flies
// straight away from the screen centre and wobbles now and then; a chain is
// retired only when all of its points have faded, so faded points keep moving.
#include "menus/menu.h"

#include <math.h>     // Required for: atan2f(), sinf(), cosf()
#include <string.h>   // Required for: memset()

#include "galaxy/random.h"
#include "presentation/presentation.h"
#include "shell/log.h"

Chain chains[CHAIN_SLOTS];

static const Vector2 SCREEN_CENTRE = { 640.0f, 512.0f };
static const float POINT_SPEED = 2.0f;
static const float POINT_JITTER = 25.0f;    // percent chance per tick of a nudge
static const float FADE_BASE = 0.01f;       // plus up to 0.005: 67 to 100 ticks of life

// Heading 0 is up the screen, 90 is right.
static Vector2 heading_vector(float heading, float speed)
{
    float r = heading * DEG2RAD;
    return Vector2{ sinf(r) * speed, -cosf(r) * speed };
}

static void set_point(ChainPoint &pt, float px, float py, Color color)
{
    float heading = atan2f(py - SCREEN_CENTRE.y, px - SCREEN_CENTRE.x) * RAD2DEG + 90.0f;
    if (heading < 0.0f) heading += 360.0f;
    pt.heading = heading;
    pt.speed = POINT_SPEED;
    pt.pos = Vector2{ px, py };
    pt.vel = heading_vector(heading, POINT_SPEED);
    pt.color = color;
    pt.alpha = 1.0f;
    pt.jitter = POINT_JITTER;
    pt.fade = FADE_BASE + random_float(0.005f);
}

static int32_t free_chain()
{
    for (int32_t c = 0; c < CHAIN_SLOTS; c++)
        if (!chains[c].active) return c;
    return -1;
}

// Lays one chain per side of the closed outline through the first `count`
// corners. A full table skips the sides that are left; those laid stay.
void lay_chains(int32_t count, const Vector2 corners[CHAIN_CORNERS], Color color)
{
    if (count < 1 || count > CHAIN_CORNERS) {
        log_message(LV_ERROR, "Count OOB in call to %s. Count = %d", "lay_chains", count);
        return;
    }
    for (int32_t side = 0; side < count; side++) {
        int32_t c = free_chain();
        if (c == -1) {
            log_message(LV_ERROR, "no free chains");
            return;
        }
        Chain &chain = chains[c];
        chain.active = 1;
        Vector2 a = corners[side];
        Vector2 b = corners[side + 1 < count ? side + 1 : 0];
        Vector2 step = { (b.x - a.x) * 0.03125f, (b.y - a.y) * 0.03125f };
        for (int32_t k = 0; k < CHAIN_POINTS - 1; k++)
            set_point(chain.points[k], a.x + step.x * (float)k, a.y + step.y * (float)k, color);
        set_point(chain.points[CHAIN_POINTS - 1], b.x, b.y, color);
    }
}

// Returns whether the point still shows.
static bool step_point(ChainPoint &pt)
{
    pt.pos.x += pt.vel.x;
    pt.pos.y += pt.vel.y;
    float r = random_float(100.0f);
    if (pt.jitter > r) {
        pt.heading += random_float(5.0f) - 2.5f;
        pt.speed += random_float(0.2f) - 0.1f;
        pt.vel = heading_vector(pt.heading, pt.speed);
    }
    pt.alpha -= pt.fade;
    if (pt.alpha > 0.0f) return true;
    pt.alpha = 0.0f;
    pt.fade = 0.0f;
    return false;
}

void update_chains()
{
    for (Chain &chain : chains) {
        if (!chain.active) continue;
        bool alive = false;
        for (ChainPoint &pt : chain.points)
            if (step_point(pt)) alive = true;
        if (!alive) chain.active = 0;
    }
}

// The renderer calls this inside the world camera; chains live in screen space.
void draw_chains()
{
    EndMode2D();
    for (const Chain &chain : chains) {
        if (!chain.active) continue;
        for (int32_t k = 0; k < CHAIN_POINTS - 1; k++) {
            const ChainPoint &pt = chain.points[k];
            DrawLineEx(pt.pos, chain.points[k + 1].pos, 2.0f + 8.0f * pt.alpha,
                       Fade(pt.color, pt.alpha * 0.8f));
        }
    }
    BeginMode2D(camera);
}

void clear_chains()
{
    memset(chains, 0, sizeof chains);
}
