// world.cpp -- the galaxy's tables and the slot reset
#include "galaxy/world.h"

#include <string.h>   // Required for: memset(), strcpy()

#include "actors/actor.h"
#include "shell/log.h"

// Holds the galaxy's shared node and ship tables together with the fixed name lists, and puts
// entries back into their empty state. Static storage starts as all zeros, which is not that empty
// state: 0 is a valid node number and also the PLAYER kind. Slots and nodes therefore need
// clear_ship and reset_nodes before use, which write -1 and UNUSED where zero would mislead.
Node nodes[MAX_NODES];
Ship ships[MAX_SHIPS];

const char *const fuzz_level_names[4] = { "LOW FUZZ", "MEDIUM FUZZ", "HIGH FUZZ", "HOT FUZZ" };

const char *const patrol_class_names[4] = { "SCOUT", "INTERCEPTOR", "SENTINEL", "DEVASTATOR" };

// Indexed by CargoKind, so the order must match that enum.
const char *const cargo_names[4] = { "POIDS", "BIPEDS", "CATGIRLS", "OOZE" };

// A planet never offers the kind it wants: entry k is what it offers instead of k.
const int32_t offered_remap[4] = { 1, 3, 0, 2 };

const char *const player_ship_name = "VEZ ODIDE DARO";

// The size is repeated in the extern declaration in world.h. Surplus names fail to compile, but
// too few leave null pointers at the end.
const char *const patrol_names[50] = {
    "VICIOUS", "BACON FAT", "BACON BOAT", "BACONMOBILE", "SMOKEY", "PEARL HANDLE", "PERDITION",
    "PETULANCE", "GLORIOUS MOO", "RADIANCE", "HAWKSBILL", "SAWTOOTH", "CRESCENT MOON", "FALCHION",
    "SABERTOOTH", "DIRGE", "LANCE", "SPEARTIP", "PILUM", "CALTROPS", "GLADIUS", "SCUTUM",
    "FLETCHING", "LONGBOW", "ARBALEST", "CRANEQUIN", "CANNONEER", "BLOCKADE", "STOCKADE",
    "BLOODY LIP", "FIRE DANCER", "CRYSTAL ROSE", "STONE RHINO", "GILGAMESH", "MARS", "ILL PORTENT",
    "GRAVEROBBER", "WIDOWMAKER", "SLIPSTREAM", "CHIEF BONK", "HARRIER", "CLAYMORE", "FLAMBERGE",
    "WAR HAMMER", "SLEDGEHAMMER", "DOOM GUARD", "LAWGIVERS", "AMENDMENT", "DONUT EXPRESS",
    "BEARCLAW",
};

const char *const planet_names[80] = {
    "AQUIUS", "BOTRAX", "VORRUN", "CYRIE II", "VRIES", "CALDYN", "UMARTHE", "JURUYO", "CHAULDRA",
    "GALEA", "YARMAE", "SULOANE", "CORNWYN", "PLURIAN", "WARDEN", "AMBRITE", "BRINE", "KRUB",
    "DRESBAN", "HYLAR", "WELTARTH", "MEOUCH", "JUNKLI", "ARX II", "STHOTE", "FINNEA", "GOLUM",
    "ORTHRUS", "RHOGUL", "NOOBZ", "BEWBS II", "MURPLE", "DRAUGG", "UMLAUTE", "CLOVER", "EPYXE",
    "HROTHEN", "IXIAN", "LLAMAZ", "ZEBULON", "REKOSS", "JINXE", "YLLONE", "MELLOW", "SUDMEAD",
    "BROHEMIA", "RAYLIBRA", "EMOJIMIA", "DAGON", "CTUHGA", "QUAGLO", "PRUUSTE", "WINGUARD",
    "OBLO PER", "RETAAN II", "IDEONE", "UNDINE", "TABLURAE", "YOJ TUKK", "EVENSTAR", "ASLOBIA",
    "LITHEREAL", "SNOO SNOO", "KARBO IV", "DERVISHNU", "JATI SAL", "FAUST", "HORDLUUD", "GOATIES",
    "LORGNAX", "ZANZIBUUL", "MYTHONAUT", "XINDOL B", "NIMBUS", "KLAATU", "BARADA", "NIKTO",
    "VORTHNOD", "CANTEDALE", "POONTOPIA",
};

void clear_ship(unsigned slot)
{
    // Because slot is unsigned, a caller's -1 turns into a huge number and this single test
    // rejects it too.
    if (slot >= MAX_SHIPS) {
        log_message(LV_ERROR, "Slot OOB in call to %s. Slot = %d", "clear_ship", (int)slot);
        return;
    }
    Ship *s = &ships[slot];
    // Zeroing comes first; the lines after it replace the fields where 0 has a meaning, such as
    // crew type 0 in the coffin queue.
    memset(s, 0, sizeof *s);
    for (int i = 0; i < 8; i++) s->coffin_queue[i] = -1;
    s->next_node = -1;
    s->node = -1;
    s->kind = UNUSED;
    strcpy(s->name, "UNUSED");
    // Actors refer to their ship by slot number, so any left alive would become crew of the next
    // ship placed here.
    kill_ship_actors((int32_t)slot);
}

// Zeroing also clears exists, so turn processing skips these nodes. Links need -1 because 0 would
// be a link to node 0.
void reset_nodes()
{
    for (int n = 0; n < MAX_NODES; n++) {
        Node *node = &nodes[n];
        memset(node, 0, sizeof *node);
        for (int l = 0; l < MAX_LINKS; l++) node->links[l] = -1;
        strcpy(node->name, "DEADBEEF");
    }
}

// A negative kind gives 0, which is EVENT_NONE; other kinds are returned unchanged, so a planet
// yields 4.
int32_t node_event(int32_t n)
{
    return nodes[n].kind < 0 ? 0 : nodes[n].kind;
}
