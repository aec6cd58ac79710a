// The windowed platform on Mesa's software renderer (SDL_VIDEODRIVER=offscreen
// under CTest; also runs under xvfb-run with the x11 driver).
#include "engine/platform/sdl_platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "engine/assets/asset_cache.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/gl_device.h"
#include "engine/render/gl_test_support.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace {

using namespace engine;

class SdlPlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine_test::KeepGlLoaded();
        SdlPlatformOptions o;
        o.hidden = true;
        platform = std::make_unique<SdlPlatform>(o);
        ASSERT_TRUE(platform->Init(world));
        windowId = SDL_GetWindowID(platform->Window());
    }
    void TearDown() override {
        owned.reset();
        platform.reset();
    }
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }
    SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = windowId;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = windowId;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    SDL_Event Window(Uint8 ev) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = windowId;
        e.window.event = ev;
        return e;
    }
    SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    std::unique_ptr<World> owned = std::make_unique<World>();
    World& world = *owned;
    std::unique_ptr<SdlPlatform> platform;
    Uint32 windowId = 0;
};

TEST_F(SdlPlatformTest, OpensAPortraitWindowWithAGlContext) {
    EXPECT_EQ(world.screen.width, 540);
    EXPECT_EQ(world.screen.height, 960);
    EXPECT_TRUE(world.screen.focused);
    EXPECT_FALSE(platform->IsHeadless());
    EXPECT_NE(platform->GraphicsDescription().find("OpenGL"), std::string::npos)
        << platform->GraphicsDescription();
}

TEST_F(SdlPlatformTest, MouseAndFirstTouchDriveThePointerFromTheBottomLeft) {
    using T = PointerEvent::Type;
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    Push(Mouse(SDL_MOUSEMOTION, 30, 40));
    Push(Mouse(SDL_MOUSEBUTTONUP, 30, 40));
    SDL_Event synthetic = Mouse(SDL_MOUSEBUTTONDOWN, 1, 1);
    synthetic.button.which = SDL_TOUCH_MOUSEID;  // a touch seen again as a mouse: ignored
    Push(synthetic);
    Push(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    Push(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));  // a second finger: ignored
    Push(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    Push(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    ASSERT_TRUE(platform->PumpEvents(world));
    const auto& p = world.input.pending;
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(p[0].type, T::Down);
    EXPECT_EQ(p[0].position, glm::vec2(10, 939));
    EXPECT_EQ(p[1].type, T::Move);
    EXPECT_EQ(p[1].position, glm::vec2(30, 919));
    EXPECT_EQ(p[2].type, T::Up);
    EXPECT_EQ(p[3].type, T::Down);
    EXPECT_EQ(p[3].position, glm::vec2(270, 719));
    EXPECT_EQ(p[4].position, glm::vec2(270, 479));
    EXPECT_EQ(p[5].type, T::Up);
    EXPECT_TRUE(world.input.touchSupported);

    // The frame sees the press and release like a tap.
    world.input.pending.clear();
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    platform->PumpEvents(world);
    world.Step(1.0 / 60);
    EXPECT_TRUE(world.input.down);
    EXPECT_EQ(world.input.position, glm::vec2(100, 859));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(platform->PumpEvents(world));
}

TEST_F(SdlPlatformTest, LosingFocusPausesAndTimeResumesWhereItStopped) {
    std::vector<bool> told;
    platform->AddPauseListener([&](bool paused) { told.push_back(paused); });
    auto& audio = world.GetSystem<AudioSystem>();
    world.time.targetFrameRate = 60;
    for (int i = 0; i < 3; ++i) world.Step(platform->NextFrameDelta(world));
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5));
    platform->PumpEvents(world);
    world.Step(platform->NextFrameDelta(world));
    ASSERT_TRUE(world.input.held);
    const double before = world.time.time;

    Push(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    platform->PumpEvents(world);
    EXPECT_TRUE(platform->IsPaused());
    EXPECT_TRUE(world.IsPaused());
    EXPECT_TRUE(audio.IsPaused());
    EXPECT_FALSE(world.screen.focused);
    // The held press ends when the game leaves the foreground.
    ASSERT_FALSE(world.input.pending.empty());
    EXPECT_EQ(world.input.pending.back().type, PointerEvent::Type::Up);
    SDL_Delay(200);  // time in the background

    Push(Window(SDL_WINDOWEVENT_MINIMIZED));
    Push(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    platform->PumpEvents(world);
    EXPECT_TRUE(platform->IsPaused());  // still minimised
    Push(Window(SDL_WINDOWEVENT_RESTORED));
    platform->PumpEvents(world);
    EXPECT_FALSE(platform->IsPaused());
    EXPECT_FALSE(audio.IsPaused());
    EXPECT_TRUE(world.screen.focused);
    double delta = platform->NextFrameDelta(world);
    EXPECT_DOUBLE_EQ(delta, 1.0 / 60);  // not the 200 ms spent away
    world.Step(delta);
    EXPECT_NEAR(world.time.time - before, 1.0 / 60, 1e-9);
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

TEST_F(SdlPlatformTest, FramesArePacedBySleepingNotSpinning) {
    world.time.targetFrameRate = 30;
    // The wall clock starts with the frame clock: read just before its first frame.
    const auto wall0 = std::chrono::steady_clock::now();
    const std::clock_t cpu0 = std::clock();
    platform->NextFrameDelta(world);
    double sum = 0;
    for (int i = 0; i < 15; ++i) sum += platform->NextFrameDelta(world);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    const double cpu = static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC;
    // Never early; a loaded machine may wake late, and the deltas then report
    // it, adding up to the time that passed (the wall clock holds them).
    EXPECT_GE(sum, 0.47);
    EXPECT_LT(wall, 1.0);
    EXPECT_LE(sum, wall);
    EXPECT_NEAR(sum, wall, 0.06);
    EXPECT_LT(cpu, wall * 0.2) << "waiting for the next frame must not busy-wait";
}

TEST_F(SdlPlatformTest, ScreenshotIsThePngOfTheLastFrame) {
    auto path = std::filesystem::temp_directory_path() / "washday_platform_shot.png";
    std::filesystem::remove(path);
    EXPECT_FALSE(platform->SaveScreenshot(world, path.string()));  // nothing drawn yet

    world.BeginConstruction();
    auto* cam = world.CreateGameObject("Main Camera")->AddComponent<Camera>();
    cam->gameObject().tag = "MainCamera";
    cam->transform().localPosition = {0, 0, -10};
    cam->backgroundColor = Color::FromBytes(250, 230, 240);
    auto* mr = world.CreateGameObject("Quad")->AddComponent<MeshRenderer>();
    mr->mesh = MeshPrimitives::Quad(2, 2);
    auto m = std::make_shared<Material>("Unlit/Color");
    m->SetMainColor(Color::FromBytes(0, 0, 255));
    mr->sharedMaterials = {m};
    mr->transform().localPosition = {0, 3, 0};
    world.EndConstruction();
    EXPECT_EQ(RunLoop(world, *platform, 2), 2);
    ASSERT_TRUE(platform->SaveScreenshot(world, path.string()));
    auto img = Image::LoadFile(path);
    std::filesystem::remove(path);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->Width(), 540);
    EXPECT_EQ(img->Height(), 960);
    glm::vec3 q = cam->WorldToScreenPoint({0, 3, 0});
    EXPECT_EQ(img->At(static_cast<int>(q.x), static_cast<int>(q.y)), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(img->At(5, 5), (Color32{250, 230, 240, 255}));
}

TEST_F(SdlPlatformTest, EveryProgramIsBuiltBeforeTheFirstFrame) {
    GlDevice* device = GlDevice::Current();
    ASSERT_TRUE(device);
    const int built = device->ProgramsBuilt();
    EXPECT_GE(built, static_cast<int>(Shader::All().size()));
    // The liquid's shaders too, though no scene has used them yet.
    EXPECT_TRUE(Shader::Find("Metaball/Blob"));
    EXPECT_TRUE(Shader::Find("Metaball/Composite"));
    // A frame that draws with every shader there is, and the 2D overlay.
    world.BeginConstruction();
    auto* cam = world.CreateGameObject("Main Camera")->AddComponent<Camera>();
    cam->gameObject().tag = "MainCamera";
    cam->transform().localPosition = {0, 0, -10};
    float x = -4;
    for (const auto& shader : Shader::All()) {
        auto* mr = world.CreateGameObject(shader->Name())->AddComponent<MeshRenderer>();
        mr->mesh = MeshPrimitives::Quad(0.5f, 0.5f);
        mr->sharedMaterials = {std::make_shared<Material>(shader)};
        mr->transform().localPosition = {x += 0.6f, 0, 0};
    }
    world.EndConstruction();
    world.GetSystem<Renderer>().Overlay().DrawRect({10, 10, 50, 50}, Color::White());
    EXPECT_EQ(RunLoop(world, *platform, 2), 2);
    EXPECT_EQ(device->ProgramsBuilt(), built) << "a frame compiled a program";
    // One registered later (a scene's own pass) is built as it is registered.
    Shader::Register(std::make_shared<Shader>("Test/Registered",
                                              Shader::Find("Unlit/Color")->VertexSource(),
                                              Shader::Find("Unlit/Color")->FragmentSource(),
                                              RenderState{}, std::vector<ShaderProperty>{}));
    EXPECT_EQ(device->ProgramsBuilt(), built + 1);
}

TEST_F(SdlPlatformTest, ALoadedPictureDecodesAheadAndDrawsAtEverySize) {
    // With a device, a picture decodes (with its mip chain) on a worker as it
    // loads; drawn large and tiny, every level shows the picture.
    const auto root = std::filesystem::temp_directory_path() / "washday-platform-picture";
    std::filesystem::create_directories(root);
    ASSERT_TRUE(Image(64, 32, {200, 40, 40, 255}).SavePng(root / "red.png"));
    const auto previousRoot = Assets::Root();
    Assets::SetRoot(root);
    AssetCache::Shared().Clear();
    auto picture = Texture2D::Load("red");
    Assets::SetRoot(previousRoot);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 64);

    world.BeginConstruction();
    auto* cam = world.CreateGameObject("Main Camera")->AddComponent<Camera>();
    cam->gameObject().tag = "MainCamera";
    cam->transform().localPosition = {0, 0, -10};
    cam->backgroundColor = Color::FromBytes(0, 0, 0);
    auto m = std::make_shared<Material>("Unlit/Texture");
    m->SetMainTexture(picture);
    for (auto [size, x] : {std::pair{4.0f, -1.0f}, std::pair{0.25f, 3.0f}}) {
        auto* mr = world.CreateGameObject("Picture")->AddComponent<MeshRenderer>();
        mr->mesh = MeshPrimitives::Quad(size, size);
        mr->sharedMaterials = {m};
        mr->transform().localPosition = {x, 0, 0};
    }
    world.EndConstruction();
    // Frames wait for no decode (the last one stays on screen meanwhile), but
    // for a bounded number of frames only.
    const int held = world.GetSystem<Renderer>().settings.maxFramesHeldForPictures;
    EXPECT_EQ(RunLoop(world, *platform, held + 2), held + 2);
    Image frame = world.GetSystem<Renderer>().ReadFrame();
    AssetCache::Shared().Clear();
    std::filesystem::remove_all(root);
    ASSERT_FALSE(frame.IsEmpty());
    for (float x : {-1.0f, 3.0f}) {
        glm::vec3 p = cam->WorldToScreenPoint({x, 0, 0});
        Color32 c = frame.At(static_cast<int>(p.x), static_cast<int>(p.y));
        EXPECT_NEAR(c.r, 200, 3) << "at x " << x;
        EXPECT_NEAR(c.g, 40, 3) << "at x " << x;
    }
}

TEST_F(SdlPlatformTest, NewPicturesGoUpAFewAFrameAndNothingDrawsUntilAllAreThere) {
    // Six new pictures, two of which fit one frame's upload budget: the first
    // frames upload two each and keep the clear colour on screen; the frame
    // that uploads the last two draws them all.
    world.BeginConstruction();
    auto* cam = world.CreateGameObject("Main Camera")->AddComponent<Camera>();
    cam->gameObject().tag = "MainCamera";
    cam->transform().localPosition = {0, 0, -10};
    cam->backgroundColor = Color::FromBytes(0, 0, 0);
    std::vector<std::shared_ptr<Texture2D>> pictures;
    for (int i = 0; i < 6; ++i) {
        pictures.push_back(std::make_shared<Texture2D>(Image(64, 64, {200, 40, 40, 255}), true));
        auto m = std::make_shared<Material>("Unlit/Texture");
        m->SetMainTexture(pictures.back());
        auto* mr = world.CreateGameObject("Picture")->AddComponent<MeshRenderer>();
        mr->mesh = MeshPrimitives::Quad(0.8f, 0.8f);
        mr->sharedMaterials = {m};
        mr->transform().localPosition = {-2.5f + i, 0, 0};
    }
    world.EndConstruction();
    Renderer& renderer = world.GetSystem<Renderer>();
    renderer.settings.screenClearColor = Color::FromBytes(0, 0, 0);
    renderer.settings.pictureUploadBytesPerFrame = 2 * pictures[0]->FirstUploadBytes();
    renderer.settings.newDrawStateMillisecondsPerFrame = -1.0;  // no hold but the pictures'
    GlDevice* device = GlDevice::Current();
    ASSERT_TRUE(device);
    auto redPictures = [&] {
        Image frame = renderer.ReadFrame();
        if (frame.IsEmpty()) return 0;  // no frame drawn yet
        int red = 0;
        for (int i = 0; i < 6; ++i) {
            glm::vec3 p = cam->WorldToScreenPoint({-2.5f + i, 0, 0});
            if (frame.At(static_cast<int>(p.x), static_cast<int>(p.y)).r > 150) ++red;
        }
        return red;
    };
    for (int frame = 1; frame <= 3; ++frame) {
        ASSERT_EQ(RunLoop(world, *platform, 1), 1);
        EXPECT_EQ(device->FrameStats().textureUploads, 2) << "frame " << frame;
        EXPECT_LE(device->FrameStats().uploadedBytes, renderer.settings.pictureUploadBytesPerFrame)
            << "frame " << frame;
        EXPECT_EQ(redPictures(), frame < 3 ? 0 : 6) << "frame " << frame;
    }
    for (const auto& p : pictures) {
        EXPECT_FALSE(p->NeedsFirstUpload());
        // The mip chain, made on the CPU, went up with the pixels.
        EXPECT_GT(p->LastUploadBytes(), size_t{64 * 64 * 4});
    }
}

TEST_F(SdlPlatformTest, ResizingTheWindowResizesTheScreen) {
    SDL_SetWindowSize(platform->Window(), 600, 1300);
    SDL_Event e = Window(SDL_WINDOWEVENT_SIZE_CHANGED);
    Push(e);
    platform->PumpEvents(world);
    EXPECT_EQ(world.screen.width, 600);
    EXPECT_EQ(world.screen.height, 1300);
    world.BeginConstruction();
    world.CreateGameObject("Cam")->AddComponent<Camera>();
    world.EndConstruction();
    RunLoop(world, *platform, 1);
    Image frame = world.GetSystem<Renderer>().ReadFrame();
    EXPECT_EQ(frame.Width(), 600);
    EXPECT_EQ(frame.Height(), 1300);

    // A lower drawing resolution: frames are drawn at it and scaled to the
    // window; the pointer reports positions in it.
    Screen::SetResolution(300, 650, false, 60);
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 599, 0));
    RunLoop(world, *platform, 1);
    frame = world.GetSystem<Renderer>().ReadFrame();
    EXPECT_EQ(frame.Width(), 300);
    EXPECT_EQ(frame.Height(), 650);
    EXPECT_EQ(world.GetSystem<Renderer>().presentWidth, 600);
    EXPECT_EQ(world.input.position, glm::vec2(299.5f, 649));
}

}  // namespace
