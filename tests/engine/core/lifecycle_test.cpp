#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/log/log.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::World;

std::vector<std::string> calls;

struct Recorder : Component {
    std::string id;
    explicit Recorder(std::string id) : id(std::move(id)) {}
    void Awake() override { calls.push_back(id + ".Awake"); }
    void OnEnable() override { calls.push_back(id + ".OnEnable"); }
    void Start() override { calls.push_back(id + ".Start"); }
    void Update() override { calls.push_back(id + ".Update"); }
    void LateUpdate() override { calls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(id + ".OnDestroy"); }
};

constexpr double kFrame = 1.0 / 60.0;

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override { calls.clear(); }
    World world;
};

TEST_F(LifecycleTest, RuntimeComponentWakesAtOnceAndStartsBeforeFirstUpdate) {
    GameObject* o = world.CreateGameObject("a");
    o->AddComponent<Recorder>("a");
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                               "a.LateUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, BuilderSetsFieldsBeforeAwake) {
    struct Reads : Component {
        int value = 0;
        int seen = -1;
        void Awake() override { seen = value; }
    };
    world.RegisterScene("S", [](engine::Scene&) {
        auto* r = engine::CreateGameObject("r")->AddComponent<Reads>();
        r->value = 7;
    });
    ASSERT_TRUE(world.LoadSceneNow("S"));
    EXPECT_EQ(world.FindFirst<Reads>()->seen, 7);
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
    GameObject* parent = world.CreateGameObject("p");
    parent->SetActive(false);
    GameObject* child = world.CreateGameObject("c", &parent->transform);
    child->AddComponent<Recorder>("c");
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredAndHandlesEmptyAfterwards) {
    GameObject* o = world.CreateGameObject("a");
    GameObject* child = world.CreateGameObject("child", &o->transform);
    auto* rec = o->AddComponent<Recorder>("a");
    engine::Ref<GameObject> ref = o;
    engine::Ref<GameObject> childRef = child;
    engine::Ref<Recorder> compRef = rec;
    world.Step(kFrame);
    calls.clear();

    world.Destroy(o);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    EXPECT_TRUE(o->IsDestroying());
    world.Step(kFrame);  // no Update for an object being destroyed
    EXPECT_EQ(calls, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(compRef.Get(), nullptr);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
    GameObject* o = world.CreateGameObject("a");
    auto* rec = o->AddComponent<Recorder>("a");
    engine::Ref<Recorder> ref = rec;
    world.Destroy(rec);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr) << "a component being destroyed is not found";
    world.Step(kFrame);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(o->Components().empty());
}

TEST_F(LifecycleTest, SceneLoadHappensAtFrameEndAndPersistentObjectsSurvive) {
    world.RegisterScene("A", [](engine::Scene&) {
        engine::CreateGameObject("keep")->AddComponent<Recorder>("keep");
        engine::CreateGameObject("drop")->AddComponent<Recorder>("drop");
    });
    world.RegisterScene("B", [](engine::Scene&) {});
    std::vector<std::string> loaded;
    world.AddSceneLoadedListener([&](const std::string& n) { loaded.push_back(n); });
    world.LoadSceneNow("A");
    GameObject* keep = world.GetActiveScene()->Find("keep");
    world.DontDestroyOnLoad(keep);
    engine::Ref<GameObject> keepRef = keep;
    engine::Ref<GameObject> dropRef = world.GetActiveScene()->Find("drop");
    world.Step(kFrame);

    world.LoadScene("B");
    EXPECT_EQ(world.GetActiveScene()->GetName(), "A") << "the load waits for the frame's end";
    calls.clear();
    world.Step(kFrame);
    EXPECT_EQ(world.GetActiveScene()->GetName(), "B");
    EXPECT_EQ(loaded, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(keepRef);
    EXPECT_FALSE(dropRef);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "drop.OnDestroy"), calls.end());
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "keep.OnDestroy"), calls.end());
    EXPECT_NE(world.FindFirst<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, UnknownSceneIsAnError) {
    engine::LogCapture log;
    EXPECT_FALSE(world.LoadSceneNow("Nowhere"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Nowhere"));
}

TEST_F(LifecycleTest, UpdateFollowsHierarchyOrder) {
    GameObject* a = world.CreateGameObject("a");
    GameObject* b = world.CreateGameObject("b");
    GameObject* a1 = world.CreateGameObject("a1", &a->transform);
    b->AddComponent<Recorder>("b");
    a1->AddComponent<Recorder>("a1");
    a->AddComponent<Recorder>("a");
    b->transform.SetAsFirstSibling();
    world.Step(kFrame);
    calls.clear();
    world.Step(kFrame);
    EXPECT_EQ(calls, (std::vector<std::string>{"b.Update", "a.Update", "a1.Update", "b.LateUpdate",
                                               "a.LateUpdate", "a1.LateUpdate"}));
}

TEST_F(LifecycleTest, PrefabInstancesWakeAfterTheirFieldsAreSet) {
    struct Reads : Component {
        int value = 0;
        int seen = -1;
        void Awake() override { seen = value; }
    };
    engine::Prefab prefab = [](engine::Transform* parent) {
        GameObject* o = engine::CreateGameObject("copy", parent);
        o->AddComponent<Reads>()->value = 3;
        return o;
    };
    GameObject* parent = world.CreateGameObject("parent");
    GameObject* copy = engine::Instantiate(prefab, &parent->transform);
    EXPECT_EQ(copy->GetComponent<Reads>()->seen, 3);
    EXPECT_EQ(copy->GetParent(), parent);
}

TEST_F(LifecycleTest, ASlowFrameRunsAtMostThreeFixedStepsAndDropsTheRest) {
    struct Counter : Component {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    Counter* c = world.CreateGameObject("c")->AddComponent<Counter>();
    world.Step(kFrame);  // Start
    c->fixed = 0;
    world.Step(0.25);  // 12 steps' worth of time
    EXPECT_EQ(c->fixed, 3);
    world.Step(0.0);  // the dropped backlog does not come back
    EXPECT_EQ(c->fixed, 3);
    world.Step(0.04);  // ordinary frames still run every step
    EXPECT_EQ(c->fixed, 5);
}

}  // namespace
