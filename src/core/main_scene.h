#pragma once
// Controller of the boot scene "Main": once the services are set up it moves
// on to the first real scene ("Title", or the debug start scene).
#include <string>

#include "core/base/scene_base.h"

class MainScene : public SceneBase {
  public:
    // The scene loaded after boot; the command line's --scene changes it. A
    // mini-game started this way is recorded as the visit being played.
    static inline std::string nextSceneName = "Title";

    void Start() override;
};
