#pragma once
// The detergent kinds of the mix mini-game: entry 0 is the empty slot, the
// others are poured. Stage tables name kinds by their place in this list.
#include <vector>

#include "game2/game2_data_manager.h"

std::vector<DetergentInfo> DetergentCatalogue();
