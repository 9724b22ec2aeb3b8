// late_pictures_test.cpp -- pictures whose files come after start-up (in the browser) load as they arrive.
#include <gtest/gtest.h>

#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shell/assets.h"
#include "window_fixture.h"

class LatePictures : public WindowTest {};

// The summary's background and a portrait, empty as start-up leaves a picture the page is
// still fetching: nothing loads them before their files are there, then each loads once, as
// start-up would have loaded it.
TEST_F(LatePictures, LoadWhenTheirFilesArriveAndOnlyOnce)
{
    enum { PORTRAIT = 7 };
    char here[4096], summary[4200], portrait[4200];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    snprintf(summary, sizeof summary, "%s/gfx/tex_summary_bg.png", here);
    snprintf(portrait, sizeof portrait, "%s/gfx/tex_port_%d.png", here, (int)PORTRAIT);
    EXPECT_EQ(pictures_missing(), 0);
    Texture2D summary_then = tex_summary_bg, portrait_then = tex_port[PORTRAIT];
    tex_summary_bg = Texture2D{};
    tex_port[PORTRAIT] = Texture2D{};
    EXPECT_EQ(pictures_missing(), 2);

    char dir[] = "/tmp/zv_late_pictures_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    ASSERT_EQ(chdir(dir), 0);
    ASSERT_EQ(mkdir("gfx", 0700), 0);
    load_late_pictures();   // nothing has arrived
    EXPECT_EQ(pictures_missing(), 2);

    ASSERT_EQ(symlink(summary, "gfx/tex_summary_bg.png"), 0);
    load_late_pictures();
    EXPECT_EQ(pictures_missing(), 1);
    EXPECT_EQ(tex_summary_bg.width, summary_then.width);
    EXPECT_EQ(tex_summary_bg.height, summary_then.height);

    ASSERT_EQ(symlink(portrait, TextFormat("gfx/tex_port_%d.png", (int)PORTRAIT)), 0);
    load_late_pictures();
    EXPECT_EQ(pictures_missing(), 0);
    EXPECT_EQ(tex_port[PORTRAIT].width, portrait_then.width);
    unsigned int id = tex_port[PORTRAIT].id;
    load_late_pictures();
    EXPECT_EQ(tex_port[PORTRAIT].id, id);

    remove("gfx/tex_summary_bg.png");
    remove(TextFormat("gfx/tex_port_%d.png", (int)PORTRAIT));
    rmdir("gfx");
    ASSERT_EQ(chdir(here), 0);
    rmdir(dir);
    UnloadTexture(summary_then);
    UnloadTexture(portrait_then);
}
