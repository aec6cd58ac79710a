#pragma once
// The laundry basket's meshes: an open, slightly flared wicker tub with a
// rolled rim, and the heap of caught laundry that sits inside it.
//
//   auto shape = BasketShape{};
//   auto basket = BasketMesh(shape);       // sub-mesh 0 woven walls, 1 the rim
//   float reach = BasketOpeningRadius(shape);  // what the catch zone is sized to
#include <memory>

#include "engine/render/mesh.h"

struct BasketShape {
    float bottomRadius = 0.76f;  // outer wall at the floor
    float topRadius = 0.9f;      // outer wall where it meets the rim
    float rimHeight = 0.86f;     // height of the rim's centre line above the base
    float wall = 0.05f;          // wicker thickness
    float rimRadius = 0.065f;    // radius of the rolled rim's cross-section
    float floorHeight = 0.05f;   // inside floor above the base
    float handleReach = 0.11f;   // how far each side handle loops out from the wall
    float handleRadius = 0.032f;
    int segments = 56;        // around
    float weaveTiles = 4.0f;  // weave texture repeats around the wall
};

// The radius of the opening a player sees: the inner edge of the rim.
float BasketOpeningRadius(const BasketShape& shape);
// The outermost radius of the rim.
float BasketRimOuterRadius(const BasketShape& shape);

// Sub-mesh 0: outer wall, inner wall and floor (inside shaded darker towards
// the floor through vertex colours); sub-mesh 1: the rolled rim and the two
// side handles. The base sits
// at y = 0.
std::shared_ptr<engine::Mesh> BasketMesh(const BasketShape& shape);

// A heap of folded garments, each lump tinted through vertex colours, with its
// pivot `pivotHeight` above the lowest point: it spans y from -pivotHeight to
// `height - pivotHeight` and fits inside a circle of `radius`.
std::shared_ptr<engine::Mesh> LaundryPileMesh(float radius, float height, float pivotHeight);
