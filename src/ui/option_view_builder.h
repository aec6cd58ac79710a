#pragma once
// Builds the option screen under a canvas; every result view opens it.
namespace engine {
class GameObject;
}
class PelmarOptionView;

PelmarOptionView* BuildOptionView(engine::GameObject* canvas);
