// Detergent kinds are told apart by shape, not only by colour: the scene is
// drawn (Mesa's software renderer, no window) with every bottle pouring, and
// under simulated deuteranopia and protanopia (Machado, Oliveira and
// Fernandes 2009, severity 1) and in greyscale each kind's symbol on its
// bottle, its button and its mix-bar segment still has a silhouette of its
// own, whatever the kinds' colours turn into.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/gl_context.h"
#include "engine/render/gl_test_support.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui_image.h"
#include "game2/detergent_symbol_layout.h"
#include "game2_fixture.h"

namespace {

namespace ds = detergent_symbol;

// Linear-RGB matrices of the simulations; greyscale is luminance alone.
using Matrix = std::array<std::array<float, 3>, 3>;
struct Vision {
    const char* name;
    Matrix m;
};
const Vision VISIONS[] = {
    {"deuteranopia",
     {{{0.367322f, 0.860646f, -0.227968f},
       {0.280085f, 0.672501f, 0.047413f},
       {-0.011820f, 0.042940f, 0.968881f}}}},
    {"protanopia",
     {{{0.152286f, 1.052583f, -0.204868f},
       {0.114503f, 0.786281f, 0.099216f},
       {-0.003882f, -0.048116f, 1.051998f}}}},
    {"greyscale",
     {{{0.2126f, 0.7152f, 0.0722f}, {0.2126f, 0.7152f, 0.0722f}, {0.2126f, 0.7152f, 0.0722f}}}},
};

float ToLinear(uint8_t c) {
    const float v = c / 255.0f;
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

// What a viewer with `vision` sees at a pixel, as relative luminance (0..1).
float SeenLuminance(const engine::Color32& p, const Vision& vision) {
    const float rgb[3] = {ToLinear(p.r), ToLinear(p.g), ToLinear(p.b)};
    float seen[3];
    for (int i = 0; i < 3; ++i)
        seen[i] =
            std::clamp(vision.m[i][0] * rgb[0] + vision.m[i][1] * rgb[1] + vision.m[i][2] * rgb[2],
                       0.0f, 1.0f);
    return 0.2126f * seen[0] + 0.7152f * seen[1] + 0.0722f * seen[2];
}

// A box of the frame in screen pixels (origin bottom-left, like the frame).
struct Box {
    float x, y, w, h;
};

constexpr int GRID = 40;
using Mask = std::vector<uint8_t>;  // GRID x GRID, 1 inside the silhouette

// The symbol's silhouette in `box`: its white, with what that encloses (the
// leaf's vein) filled in.
Mask Silhouette(const engine::Image& frame, const Box& box, const Vision& vision) {
    std::vector<float> lightness(GRID * GRID);  // CIE L*, 0..100
    for (int gy = 0; gy < GRID; ++gy)
        for (int gx = 0; gx < GRID; ++gx) {
            const int x = std::clamp(static_cast<int>(box.x + (gx + 0.5f) * box.w / GRID), 0,
                                     frame.Width() - 1);
            const int y = std::clamp(static_cast<int>(box.y + box.h - (gy + 0.5f) * box.h / GRID),
                                     0, frame.Height() - 1);
            const float Y = SeenLuminance(frame.At(x, y), vision);
            lightness[gy * GRID + gx] = Y > 0.008856f ? 116.0f * std::cbrt(Y) - 16.0f : 903.3f * Y;
        }
    // The symbol is the brightest thing where it sits: white, on a colour
    // (the shading of the bottle dims it towards its sides a little).
    const float brightest = *std::max_element(lightness.begin(), lightness.end());
    Mask stands(GRID * GRID, 0);
    for (size_t i = 0; i < stands.size(); ++i)
        stands[i] = lightness[i] >= std::max(80.0f, brightest * 0.9f);
    // Flood the outside in from the edge; what it can't reach is the symbol.
    Mask outside(GRID * GRID, 0);
    std::vector<int> todo;
    auto reach = [&](int k) {
        if (stands[k] || outside[k]) return;
        outside[k] = 1;
        todo.push_back(k);
    };
    for (int i = 0; i < GRID; ++i)
        for (int k : {i, (GRID - 1) * GRID + i, i * GRID, i * GRID + GRID - 1}) reach(k);
    while (!todo.empty()) {
        const int k = todo.back();
        todo.pop_back();
        const int x = k % GRID, y = k / GRID;
        if (x > 0) reach(k - 1);
        if (x < GRID - 1) reach(k + 1);
        if (y > 0) reach(k - GRID);
        if (y < GRID - 1) reach(k + GRID);
    }
    Mask inside(GRID * GRID);
    for (size_t i = 0; i < inside.size(); ++i) inside[i] = !outside[i];
    return inside;
}

float Share(const Mask& m) {
    return static_cast<float>(std::count(m.begin(), m.end(), 1)) / m.size();
}

float IntersectionOverUnion(const Mask& a, const Mask& b) {
    int both = 0, either = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        both += a[i] && b[i];
        either += a[i] || b[i];
    }
    return either ? static_cast<float>(both) / either : 1.0f;
}

// Two of the five shapes overlap at most about 0.55 here; one shape drawn
// for two kinds (on two colours, two segments) at least about 0.7.
constexpr float MAX_IOU = 0.62f;

class DetergentSymbolsTest : public Game2Fixture {
  protected:
    static engine::GlContext* Context() {
        // One hidden context for the whole run, outliving every test's scene.
        static std::unique_ptr<engine::GlContext> context = [] {
            engine_test::KeepGlLoaded();
            return engine::GlContext::CreateHidden(540, 960, engine::GraphicsApi::OpenGL33);
        }();
        return context.get();
    }
    void SetUp() override {
        ASSERT_NE(Context(), nullptr) << "no OpenGL context (Mesa's llvmpipe is expected here)";
        Context()->MakeCurrent();
        Game2Fixture::SetUp();
    }

    // Element -> kind -> its symbol's box in the frame.
    using Boxes = std::map<std::string, std::map<int, Box>>;

    // Plays stage `stageId` with every slot pouring and returns the drawn
    // frame and where each kind's symbol is on it.
    engine::Image DrawStage(int stageId, Boxes& boxes) {
        if (!scene) {
            Enter(stageId);
        } else {  // the next visit, in the same scene
            SaveVisit(2, 5, stageId);
            EXPECT_TRUE(world.LoadSceneNow("Game2_MixDetergent"));
            Step();
            scene = world.FindFirst<Game2Scene>();
            pour = scene->injectionDetergent;
            data = Game2DataManager::Instance();
        }
        StartMixing();
        for (int slot = 0; slot < data->UseDetergentNum(); ++slot) pour->SetInjection(slot, true);
        Step(2);
        engine::Image frame = engine_test::StepToDrawnFrame(world);
        auto* camera = engine::Camera::Main();
        for (int slot = 0; slot < data->UseDetergentNum(); ++slot) {
            const int kind = data->TypeOf(slot);
            const DetergentItem& item = scene->gameView->progressBar->detergentItemList[slot];
            const engine::Rect bar = item.SymbolImage->rectTransform()->GetScreenRect();
            boxes["mix-bar segment"][kind] = {bar.x, bar.y, bar.width, bar.height};
            const engine::Rect icon = item.ButtonIconImage->rectTransform()->GetScreenRect();
            const float unit = icon.width / ds::ICON_SIZE;
            boxes["button"][kind] = {
                icon.x + (ds::ICON_SYMBOL_X - ds::ICON_SYMBOL_SIZE * 0.5f) * unit,
                icon.y + icon.height - (ds::ICON_SYMBOL_Y + ds::ICON_SYMBOL_SIZE * 0.5f) * unit,
                ds::ICON_SYMBOL_SIZE * unit, ds::ICON_SYMBOL_SIZE * unit};
            // The bottle's front symbol, a square as tall as the wrap's symbol
            // on the model (a little more, for its outline).
            engine::MeshRenderer* model = pour->currentBottleModelList[slot];
            EXPECT_TRUE(model->gameObject().ActiveInHierarchy()) << "slot " << slot << " pours";
            const engine::Bounds b = model->GetBounds();
            const float symbolHeight = b.Size().y * ds::WRAP_SYMBOL_HEIGHT / ds::WRAP_SIZE * 1.2f;
            const glm::vec3 front = {b.center.x, b.center.y, b.center.z - b.extents.z};
            const glm::vec3 c = camera->WorldToScreenPoint(front);
            const glm::vec3 top =
                camera->WorldToScreenPoint(front + glm::vec3(0, symbolHeight * 0.5f, 0));
            const float half = top.y - c.y;
            boxes["bottle"][kind] = {c.x - half, c.y - half, 2 * half, 2 * half};
        }
        return frame;
    }
};

TEST_F(DetergentSymbolsTest, EveryPairOfKindsDiffersByShapeInColourBlindAndGreyVision) {
    // Stages that between them pour all five kinds, on wide and narrow
    // segments (a kind's last appearance is the one compared).
    const int stages[] = {7, 8, 9, 14};
    // Element -> vision -> kind -> silhouette.
    std::map<std::string, std::map<std::string, std::map<int, Mask>>> masks;
    for (int stageId : stages) {
        Boxes boxes;
        const engine::Image frame = DrawStage(stageId, boxes);
        for (const auto& [element, byKind] : boxes)
            for (const auto& [kind, box] : byKind)
                for (const Vision& v : VISIONS)
                    masks[element][v.name][kind] = Silhouette(frame, box, v);
    }
    for (const auto& [element, byVision] : masks)
        for (const auto& [vision, byKind] : byVision) {
            SCOPED_TRACE(element + " in " + vision);
            ASSERT_EQ(byKind.size(), 5u) << "every kind was drawn";
            // What the element shows whatever the kind (the bar's frame, the
            // bottle's outline) is no symbol: only the rest is compared.
            Mask common(GRID * GRID, 1);
            for (const auto& [kind, mask] : byKind)
                for (size_t i = 0; i < common.size(); ++i) common[i] &= mask[i];
            std::map<int, Mask> own;
            for (const auto& [kind, mask] : byKind) {
                Mask m = mask;
                for (size_t i = 0; i < m.size(); ++i) m[i] &= !common[i];
                EXPECT_GT(Share(m), 0.1f) << "kind " << kind << " shows a symbol";
                own[kind] = m;
            }
            for (auto a = own.begin(); a != own.end(); ++a)
                for (auto b = std::next(a); b != own.end(); ++b) {
                    const float iou = IntersectionOverUnion(a->second, b->second);
                    EXPECT_LT(iou, MAX_IOU)
                        << "kinds " << a->first << " and " << b->first << " look alike";
                }
        }
}

}  // namespace
