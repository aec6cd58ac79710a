#pragma once
// The burst over the basket on each catch: a balloon puff and a random emoji.
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/texture.h"

class CatchEffect : public engine::Component {
  public:
    std::vector<std::shared_ptr<engine::Texture>> emojiList;
    engine::GameObject* balloonEffect = nullptr;
    engine::GameObject* emojiEffect = nullptr;

    void PlayRandomEmoji();
};
