#include <gtest/gtest.h>

#include <filesystem>

#include "app_system/singleton.h"
#include "app_system/thread_manager.h"
#include "core/base/game_registry.h"
#include "core/base/game_setting.h"
#include "core/base/i_game_registry.h"
#include "core/base/scene_base.h"
#include "core/game_variant.h"
#include "core/routing/game_setting_asset.h"
#include "engine/store/save_store.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "support/game_fixture.h"

namespace {

using engine::GameObject;

std::vector<std::string> setupOrder;

struct FakeService : engine::Component, IGameRegistry {
    std::string id;
    GameSetting* last = nullptr;
    int setups = 0;
    explicit FakeService(std::string id) : id(std::move(id)) {}
    void SetupGameSetting(GameSetting* s) override {
        setupOrder.push_back(id);
        last = s;
        ++setups;
    }
    void Shutdown() override {}
};

// Boots with a settings asset whose frame rate and worker cap differ from the
// engine's and the manager's own defaults, from a device with vertical sync
// on, so each value can only come from the hand-off.
class BootTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        DefaultGameSettingAsset()->FrameRate = 30;
        DefaultGameSettingAsset()->MaxThreadCount = 3;
        world.time.vSyncCount = 1;
    }
    void TearDown() override {
        DefaultGameSettingAsset()->FrameRate = GameSetting{}.FrameRate;
        DefaultGameSettingAsset()->MaxThreadCount = GameSetting{}.MaxThreadCount;
        GameFixture::TearDown();
    }
};

TEST_F(BootTest, BootGoesThroughMainToTitle) {
    Boot();
    EXPECT_EQ(loadedScenes, (std::vector<std::string>{"Main", "Title"}));
    GameRegistry* registry = GameRegistry::Instance();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(registry->gameObject().GetScene(), &world.GetPersistentScene());
    EXPECT_EQ(engine::Log::GetFilter(), engine::LogType::Warning);
    EXPECT_EQ(GameRegistry::GCCount(), 0);
    EXPECT_EQ(engine::Time::TargetFrameRate(), 30);
    EXPECT_EQ(engine::Time::VSyncCount(), 0);
    ASSERT_NE(app_system::ThreadManager::Instance(), nullptr);
    EXPECT_EQ(app_system::ThreadManager::Instance()->MaxThreadCount(), 3);
    EXPECT_TRUE(engine::Tween::IsInitialized());
}

TEST_F(BootTest, TheRecordsOpenAtBootBeforeAnyIsRead) {
    // Opening reads and checks the whole file: under the start-up picture,
    // not in the frame after the player's first START.
    Boot();
    EXPECT_TRUE(std::filesystem::exists(dataDir / engine::SaveStore::FILE_NAME));
}

// A root object with services in a known tree; set-up visits it in hierarchy order.
struct RegistryFixture : ::testing::Test {
    engine::World world;
    GameRegistry* registry = nullptr;
    FakeService *a = nullptr, *b = nullptr, *c = nullptr, *hidden = nullptr;
    void SetUp() override {
        setupOrder.clear();
        GameObject* root = world.CreateGameObject("root");
        registry = root->AddComponent<GameRegistry>();
        a = root->AddComponent<FakeService>("a");
        GameObject* child = world.CreateGameObject("child", &root->transform);
        GameObject* grandchild = world.CreateGameObject("grandchild", &child->transform);
        c = grandchild->AddComponent<FakeService>("c");
        b = child->AddComponent<FakeService>("b");
        GameObject* off = world.CreateGameObject("off", &root->transform);
        hidden = off->AddComponent<FakeService>("hidden");
        off->SetActive(false);
        threads = root->AddComponent<app_system::ThreadManager>();
    }
    app_system::ThreadManager* threads = nullptr;
    void TearDown() override { engine::Log::SetFilter(engine::LogType::Info); }
};

TEST_F(RegistryFixture, SetupFansOutInHierarchyOrderAndAcceptsRepeats) {
    GameSetting first, second;
    first.FrameRate = 30;
    registry->SetupGameSetting(&first);
    registry->SetupGameSetting(&second);
    EXPECT_EQ(setupOrder, (std::vector<std::string>{"a", "b", "c", "a", "b", "c"}));
    EXPECT_EQ(a->last, &second);
    EXPECT_EQ(hidden->setups, 0) << "inactive services are skipped";
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
}

TEST_F(RegistryFixture, EverySetupSetsTheWorkerCapAndInitialisesTweens) {
    // A tween made before any set-up runs in a library that isn't initialised yet.
    engine::Tween::Float(nullptr, 0.0f, 1.0f, 1.0f, engine::Ease::Linear, [](float) {});
    engine::Tween::SetDefaultEase(engine::Ease::Linear);
    ASSERT_FALSE(engine::Tween::IsInitialized());
    GameSetting first, second;
    first.MaxThreadCount = 3;
    second.MaxThreadCount = 5;
    registry->SetupGameSetting(&first);
    EXPECT_EQ(threads->MaxThreadCount(), 3);
    EXPECT_TRUE(engine::Tween::IsInitialized());
    EXPECT_EQ(engine::Tween::DefaultEase(), engine::Ease::OutQuad) << "the library's defaults";
    engine::Tween::SetDefaultEase(engine::Ease::Linear);
    registry->SetupGameSetting(&second);
    EXPECT_EQ(threads->MaxThreadCount(), 5);
    EXPECT_EQ(engine::Tween::DefaultEase(), engine::Ease::OutQuad) << "initialised again";
    EXPECT_EQ(engine::Tween::ActiveCount(), 1) << "running tweens go on";
}

TEST_F(RegistryFixture, MissingSettingIsAnErrorAndChangesNothing) {
    GameSetting s;
    s.FrameRate = 30;
    s.MaxThreadCount = 3;
    registry->SetupGameSetting(&s);
    engine::LogCapture log;
    registry->SetupGameSetting(nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "No GameSetting!"));
    EXPECT_EQ(a->setups, 1);
    EXPECT_EQ(engine::Time::TargetFrameRate(), 30);
    EXPECT_EQ(threads->MaxThreadCount(), 3);
}

TEST_F(RegistryFixture, SecondRootObjectDestroysItself) {
    GameObject* other = world.CreateGameObject("other");
    engine::Ref<GameRegistry> second = other->AddComponent<GameRegistry>();
    world.Step(1.0 / 60);
    EXPECT_FALSE(second);
    EXPECT_EQ(GameRegistry::Instance(), registry);
}

TEST_F(RegistryFixture, SetResolutionKeepsTheRecordedAspect) {
    registry->originalScreenWidth = 1920;
    registry->originalScreenHeight = 1080;
    GameRegistry::SetResolution(1080);
    EXPECT_EQ(engine::Screen::Width(), 1080);
    EXPECT_EQ(engine::Screen::Height(), 607);
}

TEST(SceneBaseTest, ControllerWaitsForTheRootObjectFrameByFrame) {
    engine::World world;
    setupOrder.clear();
    GameObject* controller = world.CreateGameObject("controller");
    controller->AddComponent<SceneBase>()->gameSetting = std::make_shared<GameSetting>();
    for (int i = 0; i < 5; ++i) world.Step(1.0 / 60);
    EXPECT_TRUE(setupOrder.empty());
    GameObject* root = world.CreateGameObject("root");
    root->AddComponent<GameRegistry>();
    root->AddComponent<FakeService>("late");
    world.Step(1.0 / 60);
    EXPECT_EQ(setupOrder, std::vector<std::string>{"late"});
    engine::Log::SetFilter(engine::LogType::Info);
}

TEST(SceneBaseTest, ControllerWithoutSettingLogsEveryLoad) {
    engine::World world;
    world.RegisterScene("Root", [](engine::Scene&) {
        engine::CreateGameObject("r")->AddComponent<GameRegistry>();
    });
    world.RegisterScene(
        "Bare", [](engine::Scene&) { engine::CreateGameObject("c")->AddComponent<SceneBase>(); });
    world.LoadSceneNow("Root");
    engine::DontDestroyOnLoad(world.GetActiveScene()->Find("r"));
    engine::LogCapture log;
    world.LoadSceneNow("Bare");
    world.LoadSceneNow("Bare");
    EXPECT_EQ(log.Count(engine::LogType::Error), 2);
    engine::Log::SetFilter(engine::LogType::Info);
}

TEST(GameVariantTest, GetStoresOnceAndRemoveForgets) {
    engine::World world;
    auto* v = world.CreateGameObject("v")->AddComponent<GameVariant>();
    auto first = v->Get<InGameVariant>();
    EXPECT_EQ(v->Get<InGameVariant>(), first);
    v->Remove<InGameVariant>();
    EXPECT_NE(v->Get<InGameVariant>(), first);
    auto mine = std::make_shared<InGameVariant>();
    EXPECT_TRUE(v->Store(mine));
    EXPECT_EQ(v->Get<InGameVariant>(), mine);
}

struct Plain : app_system::ServiceProvider<Plain> {
    int value = 0;
};
struct Other : app_system::ServiceProvider<Other> {};

TEST(SingletonTest, ServiceProviderRegistersOnceAndDisposeAllReleases) {
    Plain& p = Plain::Instance();
    p.value = 4;
    EXPECT_EQ(Plain::Instance().value, 4);
    Other::Instance();
    EXPECT_EQ(app_system::ServiceProviderManager::Count(), 2);
    app_system::ServiceProviderManager::DisposeAll();
    EXPECT_EQ(app_system::ServiceProviderManager::Count(), 0);
    EXPECT_FALSE(Plain::IsExist());
    EXPECT_EQ(Plain::Instance().value, 0) << "a fresh one after disposal";
    Plain::Instance().Dispose();
}

TEST(SingletonTest, DisposableSingletonIsRemadeAfterDispose) {
    struct Counter {
        int n = 0;
    };
    app_system::DisposableSingleton<Counter>::Instance().n = 3;
    EXPECT_TRUE(app_system::DisposableSingleton<Counter>::IsExist());
    app_system::DisposableSingleton<Counter>::Dispose();
    EXPECT_FALSE(app_system::DisposableSingleton<Counter>::IsExist());
    EXPECT_EQ(app_system::DisposableSingleton<Counter>::Instance().n, 0);
}

}  // namespace
