#pragma once
// The player's progress: level, current mini-game and stage, and whether that
// stage has been cleared.
#include <boost/describe/class.hpp>

#include "core/records/file_storage_object.h"

namespace template_ {

class SaveData : public FileStorageObject<SaveData> {
  public:
    int level = 1;     // 1..999, kept in range by the progression
    int gameType = 0;  // a GameType 1..5; 0 = none chosen yet
    int stageId = 0;   // id of the current row of that mini-game's stage table
    bool isCleared = false;

    SaveData() = default;

    // Back to a new player's values (does not save).
    void Init();
};

BOOST_DESCRIBE_STRUCT(SaveData, (), (level, gameType, stageId, isCleared))

}  // namespace template_
