#pragma once
// The garment of a coverage game: one template drawn at random and copied
// under the parent, keeping the template's own local offset there. Null (and
// an error naming `owner`) when there is no template.
#include <string>
#include <vector>

#include "engine/core/world.h"

engine::GameObject* CopyRandomGarment(const std::vector<engine::Prefab>& templates,
                                      engine::Transform* parent, const std::string& owner);
