// world_test.cpp -- ship slot and node table resets.
#include <gtest/gtest.h>

#include <string.h>

#include "galaxy/world.h"
#include "shell/log.h"
#include "log_reader.h"

TEST(ClearShip, LastSlotIsClearedAndSlot32IsRefused)
{
    game.log_level = 1;
    open_log();
    for (Ship &s : ships) { s.active = 1; s.kind = PATROL; s.node = 3; strcpy(s.name, "SMOKEY"); }

    clear_ship(31);
    const Ship &s = ships[31];
    EXPECT_EQ(s.active, 0);
    EXPECT_EQ(s.kind, UNUSED);
    EXPECT_EQ(s.node, -1);
    EXPECT_EQ(s.next_node, -1);
    for (int q : s.coffin_queue) EXPECT_EQ(q, -1);
    EXPECT_STREQ(s.name, "UNUSED");

    Ship before = ships[30];
    clear_ship(32);
    EXPECT_EQ(memcmp(&before, &ships[30], sizeof before), 0);
    EXPECT_EQ(ships[30].active, 1);
    EXPECT_EQ(log_text(), "Slot OOB in call to clear_ship. Slot = 32\n");
    close_log();
}

TEST(NodeTable, ResetUnlinksAndRenamesEveryNode)
{
    nodes[5].exists = 1;
    nodes[5].kind = PLANET;
    nodes[5].links[2] = 7;
    EXPECT_EQ(node_event(5), 4);
    reset_nodes();
    for (const Node &n : nodes) {
        EXPECT_EQ(n.exists, 0);
        for (int l : n.links) EXPECT_EQ(l, -1);
        EXPECT_STREQ(n.name, "DEADBEEF");
    }
    EXPECT_EQ(node_event(5), 0);
}
