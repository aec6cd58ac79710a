// Helpers that work on engine scene objects.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app_system/math_util.h"
#include "app_system/object_extention.h"
#include "app_system/scene_object_helper.h"
#include "app_system/tags.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

using app_system::SceneObjectHelper;

TEST(SceneObjectHelperTest, SetLayerRecursivelyReachesEveryDescendant) {
    engine::World world;
    engine::GameObject* root = world.CreateGameObject("root");
    engine::GameObject* child = world.CreateGameObject("child", &root->transform);
    engine::GameObject* grandChild = world.CreateGameObject("grandChild", &child->transform);
    engine::GameObject* sibling = world.CreateGameObject("sibling", &root->transform);
    engine::GameObject* outside = world.CreateGameObject("outside");
    grandChild->SetActive(false);  // inactive objects are walked too

    SceneObjectHelper::SetLayerRecursively(child, 5);
    EXPECT_EQ(root->GetLayer(), 0);
    EXPECT_EQ(child->GetLayer(), 5);
    EXPECT_EQ(grandChild->GetLayer(), 5);
    EXPECT_EQ(sibling->GetLayer(), 0);

    SceneObjectHelper::SetLayerRecursively(root, 8);
    for (auto* o : {root, child, grandChild, sibling}) EXPECT_EQ(o->GetLayer(), 8) << o->name;
    EXPECT_EQ(outside->GetLayer(), 0);

    SceneObjectHelper::SetLayerRecursively(nullptr, 3);  // nothing happens
}

TEST(ObjectExtentionTest, DestroyedSceneObjectCountsAsNull) {
    engine::World world;
    engine::Ref<engine::GameObject> ref(world.CreateGameObject("doomed"));
    EXPECT_TRUE(ObjectExtention::IsNotNull(ref));
    world.Destroy(ref.Get());
    world.Step(1.0 / 60.0);
    EXPECT_TRUE(ObjectExtention::IsNull(ref));
    EXPECT_FALSE(ObjectExtention::IsNotNull(ref));
    EXPECT_TRUE(ObjectExtention::IsNull(engine::Ref<engine::GameObject>()));
}

TEST(ObjectExtentionTest, PlainObjectsAreAPlainNullTest) {
    int value = 1;
    int* none = nullptr;
    EXPECT_TRUE(ObjectExtention::IsNull(none));
    EXPECT_TRUE(ObjectExtention::IsNotNull(&value));
    EXPECT_TRUE(ObjectExtention::IsNull(std::shared_ptr<int>()));
    EXPECT_TRUE(ObjectExtention::IsNotNull(std::make_unique<int>(3)));
    EXPECT_TRUE(ObjectExtention::IsNull(std::function<void()>()));
}

TEST(TagsTest, UntaggedIsTheEngineDefault) {
    engine::World world;
    EXPECT_TRUE(world.CreateGameObject("plain")->CompareTag(app_system::Tags::UNTAGGED));
}

TEST(MathUtilScreenTest, SizeToDpiReadsTheScreenDpi) {
    engine::World world;
    world.screen.dpi = 400.0f;
    EXPECT_EQ(app_system::MathUtil::SizeToDpi(100), 50);
    EXPECT_EQ(app_system::MathUtil::DpiToSize(50), 100);
}
