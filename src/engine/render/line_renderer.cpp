/*
 * Turns a list of points into a flat ribbon for the current camera, rebuilt on each Collect. The
 * points are brought to world space and stripped of repeats in scratch_, then measured for length,
 * which drives colour, width and texture position. Each remaining point yields two vertices, one
 * on either side, and neighbouring pairs are joined by two triangles; open lines can get rounded
 * ends. The geometry is appended to the shared DrawList and registered as one range, so nothing
 * else may append between the first index and AddDynamic.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/render/draw_list.h"

namespace engine {

LineRenderer::LineRenderer() {
    sharedMaterials.push_back(std::make_shared<Material>("Lines", "Line"));
}

// Existing points up to the new count are kept, added ones start at the origin, and a negative
// count empties the line.
void LineRenderer::SetPositionCount(int count) {
    positions_.resize(static_cast<size_t>(std::max(0, count)), glm::vec3(0.0f));
}

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
    if (index >= 0 && index < PositionCount()) positions_[static_cast<size_t>(index)] = p;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return glm::vec3(0.0f);
    return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const glm::vec3> positions) {
    positions_.assign(positions.begin(), positions.end());
}

Bounds LineRenderer::GetBounds() const {
    if (positions_.empty()) return {};
    glm::mat4 m = useWorldSpace ? glm::mat4(1.0f) : transform().GetLocalToWorldMatrix();
    glm::vec3 mn(1e30f), mx(-1e30f);
    for (auto& p : positions_) {
        glm::vec3 w = glm::vec3(m * glm::vec4(p, 1.0f));
        mn = glm::min(mn, w);
        mx = glm::max(mx, w);
    }
    // A full width, not half, because the mitre in Collect can double the half width at a sharp
    // corner.
    float pad = std::max(startWidth, endWidth);
    return Bounds::FromMinMax(mn - glm::vec3(pad), mx + glm::vec3(pad));
}

void LineRenderer::Collect(DrawList& list, const CameraView& view) {
    Material* material = GetSharedMaterial().get();
    if (!material || positions_.size() < 2) return;
    // World-space points, without repeats (a zero-length segment has no direction).
    scratch_.clear();
    glm::mat4 m = useWorldSpace ? glm::mat4(1.0f) : transform().GetLocalToWorldMatrix();
    for (auto& p : positions_) {
        glm::vec3 w = glm::vec3(m * glm::vec4(p, 1.0f));
        if (scratch_.empty() || glm::length(w - scratch_.back()) > 1e-6f) scratch_.push_back(w);
    }
    // The start point is repeated to close the ring, so from here scratch_[n - 2] is the last
    // distinct point. Two points stay an open line.
    if (loop && scratch_.size() > 2) scratch_.push_back(scratch_.front());
    const size_t n = scratch_.size();
    if (n < 2) return;

    std::vector<float> dist(n, 0.0f);
    for (size_t i = 1; i < n; ++i)
        dist[i] = dist[i - 1] + glm::length(scratch_[i] - scratch_[i - 1]);
    // The floor keeps the divisions by total finite.
    const float total = std::max(dist.back(), 1e-6f);
    const glm::vec3 planeNormal = transform().Forward();

    auto sideFor = [&](const glm::vec3& p, const glm::vec3& dir) {
        glm::vec3 facing = alignment == LineAlignment::TransformZ
                               ? planeNormal
                               : (view.orthographic ? view.forward : p - view.position);
        // The side is at right angles to both the line and the view direction, which turns the
        // ribbon's flat face to the camera. Where the line runs straight along the view the cross
        // product vanishes, and view.up stands in.
        glm::vec3 s = glm::cross(facing, dir);
        float len = glm::length(s);
        return len > 1e-8f ? s / len : view.up;
    };
    auto colorAt = [&](float t) { return Color::Lerp(startColor, endColor, t).ToPackedRgba(); };
    auto widthAt = [&](float t) { return startWidth + (endWidth - startWidth) * t; };
    auto uAt = [&](size_t i) {
        float t = dist[i] / total;
        // Distance counted in line widths: at width 0.2, a point 1 unit along has u = 5. The floor
        // guards against lines that taper to zero.
        if (textureMode == LineTextureMode::Tile) return dist[i] / std::max(widthAt(t), 1e-4f);
        return t;
    };

    // Taken before anything is appended: `first` marks where this line's indices begin, and `base`
    // turns its point numbers into positions in the shared vertex list.
    const uint32_t first = static_cast<uint32_t>(list.indices.size());
    const uint32_t base = list.BaseVertex();
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3& p = scratch_[i];
        glm::vec3 dirPrev = i > 0 ? glm::normalize(p - scratch_[i - 1]) : glm::vec3(0.0f);
        glm::vec3 dirNext = i + 1 < n ? glm::normalize(scratch_[i + 1] - p) : glm::vec3(0.0f);
        // On a closed line the first and last points coincide, so each borrows its missing
        // neighbour from across the seam. Both then get the same direction and mitre, and the
        // edges meet.
        if (loop && n > 2 && i == 0) dirPrev = glm::normalize(p - scratch_[n - 2]);
        if (loop && n > 2 && i == n - 1) dirNext = glm::normalize(scratch_[1] - p);
        glm::vec3 dir = dirPrev + dirNext;
        // When the line doubles back on itself the two directions cancel, and a zero vector cannot
        // be normalised, so one segment's direction is used.
        if (glm::length(dir) < 1e-6f) dir = i + 1 < n ? dirNext : dirPrev;
        dir = glm::normalize(dir);
        glm::vec3 side = sideFor(p, dir);
        // Mitre: keep the ribbon's width across sharp corners, within reason.
        float scale = 1.0f;
        if (glm::length(dirPrev) > 0 && glm::length(dirNext) > 0) {
            glm::vec3 segSide = sideFor(p, dirNext);
            float d = std::fabs(glm::dot(side, segSide));
            // `dir` halves the corner, so d is the cosine of half the turn when the line is seen
            // flat on. A 90 degree turn gives 0.707 and a scale of 1.41; from 120 degrees on, the
            // floor of 0.5 holds the scale at 2 and stops long spikes.
            scale = 1.0f / std::max(d, 0.5f);
        }
        float t = dist[i] / total;
        float half = widthAt(t) * 0.5f * scale;
        uint32_t c = colorAt(t);
        float u = uAt(i);
        list.vertices.push_back({p - side * half, {u, 0.0f}, c});
        list.vertices.push_back({p + side * half, {u, 1.0f}, c});
        if (i > 0) {
            uint32_t a = base + static_cast<uint32_t>((i - 1) * 2);
            // Points i - 1 and i own vertices a, a + 1 and a + 2, a + 3; the two triangles share
            // the diagonal from a to a + 3.
            list.indices.insert(list.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
    }
    if (numCapVertices > 0 && !loop) {
        // Half discs at both ends.
        for (int end = 0; end < 2; ++end) {
            size_t i = end ? n - 1 : 0;
            const glm::vec3& p = scratch_[i];
            glm::vec3 dir = end ? glm::normalize(p - scratch_[n - 2])
                                : glm::normalize(p - scratch_[1]);  // pointing outwards
            glm::vec3 side = sideFor(p, dir);
            float t = end ? 1.0f : 0.0f;
            float half = widthAt(t) * 0.5f;
            uint32_t c = colorAt(t);
            float u = uAt(i);
            uint32_t center = list.BaseVertex();
            list.vertices.push_back({p, {u, 0.5f}, c});
            // numCapVertices counts the rim points between the ribbon's two corners, so 1 gives
            // two triangles and three rim points.
            int segs = numCapVertices + 1;
            for (int k = 0; k <= segs; ++k) {
                float a = std::numbers::pi_v<float> * k / segs;
                // The angle runs from +side through the outward direction to -side, while v falls
                // from 1 to 0, so the cap meets the ribbon's edge in both position and texture.
                glm::vec3 q = p + (side * std::cos(a) + dir * std::sin(a)) * half;
                list.vertices.push_back({q, {u, 0.5f + 0.5f * std::cos(a)}, c});
            }
            for (int k = 0; k < segs; ++k)
                list.indices.insert(list.indices.end(), {center, center + 1 + k, center + 2 + k});
        }
    }
    // One depth serves the whole line, taken midway between its ends; on a closed line that is the
    // start point.
    float depth = view.DepthOf((scratch_.front() + scratch_.back()) * 0.5f);
    list.AddDynamic(material, first, depth, sortingOrder);
}

}  // namespace engine
