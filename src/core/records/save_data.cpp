#include "core/records/save_data.h"

namespace template_ {

void SaveData::Init() {
    level = 1;
    gameType = 0;
    stageId = 0;
    isCleared = false;
}

}  // namespace template_
