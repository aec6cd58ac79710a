// The floor and the board's rim leave out what the board covers: every point
// of them left out is behind the board from where the camera stands, on each
// screen shape the camera is fitted to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game3/game3_scene.h"
#include "support/coverage_visit_fixture.h"

namespace {

class Game3HiddenGroundTest : public CoverageVisitFixture<Game3Scene> {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        Visit("Game3_IronTheLaundry", 3, 5);
    }
    engine::MeshRenderer* Named(const std::string& name) {
        for (auto* r : world.FindAll<engine::MeshRenderer>())
            if (r->gameObject().name == name) return r;
        return nullptr;
    }
    // Whether the world point has the board between it and the camera.
    bool BehindBoard(glm::vec3 world) {
        engine::MeshRenderer* board = Named("IroningBoard");
        const glm::vec3 eye = engine::Camera::Main()->transform().GetPosition();
        const engine::Transform& t = board->transform();
        const glm::vec3 from = t.InverseTransformPoint(eye), to = t.InverseTransformPoint(world);
        auto hit = board->mesh->Raycast(engine::Ray(from, to - from));
        return hit && hit->distance < glm::length(to - from);
    }
    // Points of `surface`'s area (world x by z, at world height `height`)
    // where a line straight down finds none of its triangles; `inside` says
    // which points are in the whole surface's outline.
    template <class Inside>
    std::vector<glm::vec3> LeftOut(engine::MeshRenderer& surface, float height, Inside inside) {
        std::vector<glm::vec3> out;
        const engine::Transform& t = surface.transform();
        // Off the board's middle line, where the ray would run along a seam
        // of its mesh.
        for (float x = -3.375f; x <= 3.5f; x += 0.25f)
            for (float z = -5.5f; z <= 6.75f; z += 0.25f) {
                if (!inside(x, z)) continue;
                const glm::vec3 above = t.InverseTransformPoint({x, 5.0f, z});
                const glm::vec3 below = t.InverseTransformPoint({x, -5.0f, z});
                if (!surface.mesh->Raycast(engine::Ray(above, below - above)))
                    out.push_back({x, height, z});
            }
        return out;
    }
};

TEST_F(Game3HiddenGroundTest, WhatTheFloorAndRimLeaveOutIsBehindTheBoardOnEveryScreen) {
    engine::MeshRenderer* floor = Named("Floor");
    engine::MeshRenderer* rim = Named("BoardRim");
    ASSERT_NE(floor, nullptr);
    ASSERT_NE(rim, nullptr);
    ASSERT_NE(Named("IroningBoard"), nullptr);
    // Most of the board's area is left out of each (so neither is drawn whole).
    const std::vector<glm::vec3> floorGaps =
        LeftOut(*floor, -2.5f, [](float, float) { return true; });
    // The rim: a flattened capsule along z (radius 2.85, 11.1 long, its
    // middle at z 0.6) whose top is at most this high, just under the board's.
    const std::vector<glm::vec3> rimGaps =
        LeftOut(*rim, -0.2f + 2.85f * 0.03f, [](float x, float z) {
            const float along = std::clamp(z - 0.6f, -2.7f, 2.7f);
            return std::hypot(x, z - 0.6f - along) < 2.85f;
        });
    EXPECT_GT(floorGaps.size(), 500u);
    EXPECT_GT(rimGaps.size(), 600u);
    for (auto [w, h] : {std::pair{540, 960}, {443, 960}, {1080, 2400}, {768, 1024}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        world.screen.width = w;
        world.screen.height = h;
        Step(2);
        int seen = 0;
        for (const glm::vec3& p : floorGaps) seen += BehindBoard(p) ? 0 : 1;
        for (const glm::vec3& p : rimGaps) seen += BehindBoard(p) ? 0 : 1;
        EXPECT_EQ(seen, 0) << "points left out of the floor or rim are in sight";
    }
}

}  // namespace
