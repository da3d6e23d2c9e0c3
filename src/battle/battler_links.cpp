/*
 * Holds the one shared set of links; a reset replaces it whole.
 */
#include "battle/battler_links.h"

namespace {
BattlerLinks links;
}

BattlerLinks& battler_links() { return links; }

void reset_battler_links() { links = BattlerLinks(); }
