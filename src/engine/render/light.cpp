/*
 * Registers the light with its world's Renderer while enabled; the Renderer is handed a plain
 * pointer, so OnDisable must take it back.
 */
#include "engine/render/light.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"

namespace engine {

void Light::OnEnable() {
    gameObject().GetWorld().GetSystem<Renderer>().AddLight(this);
}
void Light::OnDisable() {
    gameObject().GetWorld().GetSystem<Renderer>().RemoveLight(this);
}

}  // namespace engine
