#include "sound/sound_manager.h"

#include <gtest/gtest.h>

#include "core/base/game_setting.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace {

using engine::AudioSource;
using engine::LogCapture;
using engine::LogType;
using template_::AudioResource;
using template_::BGMContainer;
using template_::JingleContainer;
using template_::SEContainer;
using template_::SoundContainer;
using template_::VoiceContainer;

constexpr double kFrame = 1.0 / 60.0;

std::shared_ptr<const engine::AudioClip> Clip(double seconds) {
    return std::make_shared<engine::AudioClip>("clip", 48000, 1,
                                               std::vector<float>(size_t(seconds * 48000), 0.1f));
}

template <class T>
std::shared_ptr<T> Container(std::string name, int channels, std::vector<AudioResource> resources) {
    auto c = std::make_shared<T>();
    c->ContainerName = std::move(name);
    c->MaxChannelCount = channels;
    c->Resources = std::move(resources);
    return c;
}

bool OnlyWarning(const LogCapture& log, const std::string& text) {
    return log.Entries().size() == 1 && log.Entries()[0].type == LogType::Warning &&
           log.Entries()[0].message == text;
}

// The service on a resident root object, set up with a two-source music pool
// and a three-source effect pool.
class SoundManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = world.CreateGameObject("GameRegistry");
        world.DontDestroyOnLoad(root);
        manager = root->AddComponent<SoundManager>();
        bgm =
            Container<BGMContainer>("Music", 2, {{"BGM_001", bgm1, true}, {"BGM_002", bgm2, true}});
        se = Container<SEContainer>(
            "Effects", 3,
            {{"01_catch", catchClip, false}, {"02_pour", pour, true}, {"SE_001", click, false}});
        setting.ResidentialSoundAssetList = {bgm, se};
        manager->SetupGameSetting(&setting);
        world.Step(kFrame);
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
    }
    std::vector<AudioSource*> Sources() { return root->GetComponents<AudioSource>(); }
    int Playing(const SoundManager::Audiochannel& channel) {
        int n = 0;
        for (AudioSource* s : channel.PlaybackSources) n += s->IsPlaying();
        return n;
    }
    SoundManager::Audiochannel& Channel(std::type_index type) {
        return manager->channelsList.at(type);
    }

    std::shared_ptr<const engine::AudioClip> bgm1 = Clip(10), bgm2 = Clip(10),
                                             catchClip = Clip(0.3), pour = Clip(1),
                                             click = Clip(0.2);
    engine::World world;
    engine::GameObject* root = nullptr;
    SoundManager* manager = nullptr;
    std::shared_ptr<BGMContainer> bgm;
    std::shared_ptr<SEContainer> se;
    GameSetting setting;
};

TEST_F(SoundManagerTest, SetupMakesOnePoolPerClassAndASecondLoadAddsNone) {
    EXPECT_EQ(Channel(typeid(BGMContainer)).PlaybackSources.size(), 2u);
    EXPECT_EQ(Channel(typeid(SEContainer)).PlaybackSources.size(), 3u);
    EXPECT_EQ(Sources().size(), 5u);
    EXPECT_TRUE(bgm->IsResidential && se->IsResidential);

    // The next scene's asset lists a bigger effect container: same pools, new sounds.
    GameSetting next;
    auto more = Container<SEContainer>("More", 10, {{"04_cheer", Clip(1), false}});
    next.ResidentialSoundAssetList = {more, bgm};
    manager->SetupGameSetting(&next);
    EXPECT_EQ(Sources().size(), 5u);
    EXPECT_EQ(manager->soundContainers.size(), 2u);
    EXPECT_TRUE(manager->Play<SEContainer>("04_cheer"));
    EXPECT_FALSE(
        manager->IsExist<SEContainer>("01_catch", false));  // "Effects" is no longer listed
}

TEST_F(SoundManagerTest, FullPoolDropsTheNewSoundWithAWarning) {
    EXPECT_TRUE(manager->Play<SEContainer>("01_catch"));
    EXPECT_TRUE(manager->Play<SEContainer>("01_catch"));
    EXPECT_TRUE(manager->Play<SEContainer>("SE_001"));
    LogCapture log;
    EXPECT_EQ(manager->Play<SEContainer>("02_pour"), nullptr);
    EXPECT_TRUE(OnlyWarning(log, "Sound channel no empty. 02_pour"));
    EXPECT_EQ(Playing(Channel(typeid(SEContainer))), 3);
    EXPECT_FALSE(manager->IsPlaying<SEContainer>("02_pour"));

    // A one-shot frees its source when it ends.
    Step(13);
    EXPECT_TRUE(manager->Play<SEContainer>("02_pour"));
}

TEST_F(SoundManagerTest, MissingClassOrNameWarnsWithItsName) {
    LogCapture log;
    EXPECT_EQ(manager->Play<VoiceContainer>("hello"), nullptr);
    EXPECT_TRUE(OnlyWarning(log, "Sound container type not found. VoiceContainer"));
    log.Clear();
    EXPECT_EQ(manager->Play<SEContainer>("BGM_001"), nullptr);
    EXPECT_TRUE(OnlyWarning(log, "Sound resource not found. BGM_001"));
    log.Clear();
    // Every other miss is silent.
    manager->Stop<SEContainer>("nothing_like_it");
    manager->Stop<JingleContainer>();
    EXPECT_FALSE(manager->IsPlaying<SEContainer>("nothing_like_it"));
    EXPECT_FALSE(manager->IsPlaying<VoiceContainer>());
    manager->SetMute<VoiceContainer>(true, true);
    manager->SetVolume<VoiceContainer>(0.5f, true);
    EXPECT_TRUE(manager->GetPlaying<VoiceContainer>().empty());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SoundManagerTest, StopByNameStopsOnlyThatSound) {
    manager->SetVolume<SEContainer>(0.7f, false);
    AudioSource* pouring = manager->Play<SEContainer>("02_pour");
    AudioSource* catching = manager->Play<SEContainer>("01_catch");
    ASSERT_TRUE(pouring && catching);
    pouring->SetVolume(0.2f);
    manager->Stop<SEContainer>("02_pour");
    EXPECT_FALSE(pouring->IsPlaying());
    EXPECT_FALSE(pouring->Clip());
    EXPECT_FLOAT_EQ(pouring->Volume(), 0.7f);
    EXPECT_TRUE(catching->IsPlaying());
    EXPECT_TRUE(manager->IsPlaying<SEContainer>("01_catch"));
    EXPECT_FALSE(manager->IsPlaying<SEContainer>("02_pour"));
}

TEST_F(SoundManagerTest, StopWithoutNameStopsEveryMusicSource) {
    manager->Play<BGMContainer>("BGM_001");
    manager->Play<BGMContainer>("BGM_002");
    manager->Play<SEContainer>("02_pour");
    EXPECT_EQ(Playing(Channel(typeid(BGMContainer))), 2);
    manager->Stop<BGMContainer>();
    EXPECT_EQ(Playing(Channel(typeid(BGMContainer))), 0);
    for (AudioSource* s : Channel(typeid(BGMContainer)).PlaybackSources) EXPECT_FALSE(s->Clip());
    EXPECT_TRUE(manager->IsPlaying<SEContainer>());
}

TEST_F(SoundManagerTest, PlaySetsLoopAndSkipTimeAndMayStopTheKindFirst) {
    AudioSource* first = manager->Play<BGMContainer>("BGM_001", false, 0.0f, {}, 2.5f);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->loop);
    EXPECT_NEAR(first->Time(), 2.5, 1e-6);
    AudioSource* second = manager->Play<BGMContainer>("BGM_002", true);
    EXPECT_EQ(second, first);  // stopped first, so it is the first idle source again
    EXPECT_EQ(Playing(Channel(typeid(BGMContainer))), 1);
    EXPECT_EQ(second->Time(), 0.0);
    EXPECT_EQ(manager->GetPlaying<BGMContainer>(), std::vector<std::string>{"BGM_002"});
}

TEST_F(SoundManagerTest, MuteAppliesToIdleSourcesOnlyWhenAsked) {
    EXPECT_FALSE(manager->IsMute<SEContainer>());
    manager->SetMute<SEContainer>(true, true);
    EXPECT_TRUE(manager->IsMute<SEContainer>());
    for (AudioSource* s : Channel(typeid(SEContainer)).PlaybackSources) EXPECT_TRUE(s->mute);
    AudioSource* later = manager->Play<SEContainer>("01_catch");
    ASSERT_TRUE(later);
    EXPECT_TRUE(later->mute);
    EXPECT_TRUE(later->IsPlaying());  // muted, not stopped

    manager->SetMute<SEContainer>(false, false);
    EXPECT_FALSE(manager->IsMute<SEContainer>());
    EXPECT_TRUE(later->mute);
    EXPECT_FALSE(manager->IsMute<BGMContainer>());
    EXPECT_TRUE(manager->IsMute<VoiceContainer>());  // no voice pool at all
}

TEST_F(SoundManagerTest, VolumeIsClampedAndAppliedOnRequest) {
    manager->SetVolume<BGMContainer>(1.7f, true);
    for (AudioSource* s : Channel(typeid(BGMContainer)).PlaybackSources)
        EXPECT_EQ(s->Volume(), 1.0f);
    manager->SetVolume<BGMContainer>(0.25f, false);
    EXPECT_EQ(Channel(typeid(BGMContainer)).MasterVolume, 0.25f);
    for (AudioSource* s : Channel(typeid(BGMContainer)).PlaybackSources)
        EXPECT_EQ(s->Volume(), 1.0f);
    manager->SetVolume<BGMContainer>(-3.0f, true);
    EXPECT_EQ(Channel(typeid(BGMContainer)).PlaybackSources[0]->Volume(), 0.0f);
}

TEST_F(SoundManagerTest, CrossFadeRisesLinearlyAndReleasesTheOldTrack) {
    manager->SetVolume<BGMContainer>(0.8f, true);
    AudioSource* old = manager->Play<BGMContainer>("BGM_001");
    int done = 0;
    AudioSource* entering = manager->Play<BGMContainer>("BGM_002", false, 2.0f, [&] { ++done; });
    ASSERT_TRUE(entering);
    ASSERT_NE(entering, old);
    EXPECT_TRUE(entering->IsPlaying());  // starts at once
    EXPECT_TRUE(manager->IsCrossFading());
    EXPECT_NEAR(entering->Volume(), 0.8f / 120, 1e-4);

    Step(59);  // one second of fade in all
    EXPECT_NEAR(entering->Volume(), 0.4f, 1e-3);
    EXPECT_NEAR(old->Volume(), 0.4f, 1e-3);
    EXPECT_TRUE(old->IsPlaying());

    Step(59);
    EXPECT_TRUE(manager->IsCrossFading());
    EXPECT_EQ(done, 0);
    Step(2);
    EXPECT_FALSE(manager->IsCrossFading());
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(entering->Volume(), 0.8f);
    EXPECT_FALSE(old->IsPlaying());
    EXPECT_FALSE(old->Clip());
    EXPECT_FLOAT_EQ(old->Volume(), 0.8f);
    EXPECT_EQ(manager->GetPlaying<BGMContainer>(), std::vector<std::string>{"BGM_002"});
}

TEST_F(SoundManagerTest, ANewCrossFadeCutsTheRunningOneWithoutItsListener) {
    manager->Play<BGMContainer>("BGM_001");
    int firstDone = 0, secondDone = 0;
    manager->Play<BGMContainer>("BGM_002", false, 2.0f, [&] { ++firstDone; });
    Step(30);
    // Every music source stops at once; the new track fades in alone.
    AudioSource* entering =
        manager->CrossFade<BGMContainer>("BGM_001", std::nullopt, 1.0f, [&] { ++secondDone; });
    ASSERT_TRUE(entering);
    EXPECT_TRUE(manager->IsCrossFading());
    EXPECT_EQ(manager->GetPlaying<BGMContainer>(), std::vector<std::string>{"BGM_001"});
    EXPECT_LT(entering->Volume(), 0.05f);
    Step(61);
    EXPECT_EQ(secondDone, 1);
    EXPECT_EQ(firstDone, 0);
    EXPECT_FLOAT_EQ(entering->Volume(), 1.0f);
    Step(200);
    EXPECT_EQ(firstDone, 0);
}

TEST_F(SoundManagerTest, FadedStopEndsTheSoundAndCallsBack) {
    AudioSource* pouring = manager->Play<SEContainer>("02_pour");
    bool done = false;
    manager->Stop<SEContainer>("02_pour", 0.5f, [&] { done = true; });
    EXPECT_TRUE(pouring->IsPlaying());
    Step(31);
    EXPECT_TRUE(done);
    EXPECT_FALSE(pouring->IsPlaying());

    // Nothing to fade: the listener is called at once.
    bool immediate = false;
    manager->Stop<SEContainer>("02_pour", 0.5f, [&] { immediate = true; });
    EXPECT_TRUE(immediate);
}

TEST_F(SoundManagerTest, LookupTakesTheFirstResourceOfTheExactClass) {
    struct SpecialSE : SEContainer {};
    auto firstCatch = Clip(0.4), secondCatch = Clip(0.4), musicCatch = Clip(0.4);
    GameSetting next;
    next.ResidentialSoundAssetList = {
        Container<BGMContainer>("MusicToo", 2, {{"01_catch", musicCatch, false}}),
        Container<SEContainer>("Dupes", 3,
                               {{"01_catch", firstCatch, false}, {"01_catch", secondCatch, false}}),
        Container<SpecialSE>("Special", 3, {{"special", Clip(0.4), false}})};
    manager->SetupGameSetting(&next);
    AudioSource* s = manager->Play<SEContainer>("01_catch");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Clip(), firstCatch);
    LogCapture log;
    EXPECT_EQ(manager->Play<SEContainer>("special"), nullptr);
    EXPECT_TRUE(OnlyWarning(log, "Sound resource not found. special"));
    // Two resources share a name but not a clip: listed once, as the first.
    EXPECT_EQ(manager->GetPlaying<SEContainer>(), std::vector<std::string>{"01_catch"});
}

TEST_F(SoundManagerTest, IsExistCanIgnoreResourcesWithoutClip) {
    se->AddResource({"silent", nullptr, false});
    EXPECT_TRUE(manager->IsExist<SEContainer>("silent", false));
    EXPECT_FALSE(manager->IsExist<SEContainer>("silent", true));
    EXPECT_FALSE(manager->IsExist<BGMContainer>("01_catch", false));
    // A resource without a clip still takes a source, and plays nothing.
    AudioSource* s = manager->Play<SEContainer>("silent");
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(SoundManagerTest, ContainersAddAndRemoveByCaseInsensitiveName) {
    auto extra = Container<SEContainer>("Extra", 4, {{"06_hanger_miss", Clip(0.5), false}});
    const LogType filter = engine::Log::GetFilter();
    engine::Log::SetFilter(LogType::Info);
    LogCapture log;
    EXPECT_TRUE(manager->Add(extra));
    EXPECT_TRUE(log.Contains(LogType::Info, "Extra"));
    engine::Log::SetFilter(filter);
    EXPECT_FALSE(manager->Add(Container<SEContainer>("EXTRA", 4, {})));
    EXPECT_TRUE(manager->IsExist("extra"));
    EXPECT_EQ(Sources().size(), 5u);  // no pool for an added container
    EXPECT_TRUE(manager->Play<SEContainer>("06_hanger_miss"));

    manager->Remove("eXtRa", true);
    EXPECT_FALSE(manager->IsExist("Extra"));
    EXPECT_FALSE(extra->Resources[0].Clip);
    manager->Remove("no such container", true);  // nothing happens
    EXPECT_EQ(manager->soundContainers.size(), 2u);
}

TEST_F(SoundManagerTest, ShutdownClearsSourcesAndDropsOnlyAddedContainers) {
    manager->Add(Container<SEContainer>("Extra", 4, {}));
    manager->Play<BGMContainer>("BGM_001");
    manager->Play<SEContainer>("02_pour");
    manager->Shutdown();
    for (AudioSource* s : Sources()) {
        EXPECT_FALSE(s->Clip());
        EXPECT_FALSE(s->IsPlaying());
    }
    EXPECT_FALSE(manager->IsExist("Extra"));
    EXPECT_TRUE(manager->IsExist("Music"));
    EXPECT_TRUE(manager->IsExist("effects"));
    EXPECT_EQ(manager->channelsList.size(), 2u);
}

TEST_F(SoundManagerTest, GetPlayingListsEveryMatchingResource) {
    // Two names for one clip are both listed.
    bgm->AddResource({"BGM_001_alias", bgm1, true});
    manager->Play<BGMContainer>("BGM_001");
    EXPECT_EQ(manager->GetPlaying<BGMContainer>(),
              (std::vector<std::string>{"BGM_001", "BGM_001_alias"}));
    EXPECT_TRUE(manager->GetPlaying<SEContainer>().empty());
}

TEST_F(SoundManagerTest, MusicKeepsPlayingAcrossSceneLoadsAndPlaysAreRecorded) {
    world.RegisterScene("Next", [](engine::Scene&) { engine::CreateGameObject("thing"); });
    manager->Play<BGMContainer>("BGM_001");
    manager->Play<SEContainer>("SE_001");
    ASSERT_TRUE(world.LoadSceneNow("Next"));
    Step(5);
    EXPECT_TRUE(manager->IsPlaying<BGMContainer>("BGM_001"));
    EXPECT_EQ(SoundManager::Instance(), manager);
    EXPECT_TRUE(manager->WasPlayed<SEContainer>("SE_001"));
    EXPECT_FALSE(manager->WasPlayed<BGMContainer>("SE_001"));
    ASSERT_EQ(manager->PlayHistory().size(), 2u);
    EXPECT_EQ(manager->PlayHistory()[0].name, "BGM_001");
    EXPECT_EQ(manager->PlayHistory()[0].kind, std::type_index(typeid(BGMContainer)));
}

TEST(SoundContainerTest, AddResourceKeepsTheFirstOfAName) {
    SEContainer c;
    auto a = Clip(0.1), b = Clip(0.1);
    c.AddResource({"01_catch", a, false});
    c.AddResource({"01_catch", b, true});
    c.AddResource({"01_Catch", b, false});
    ASSERT_EQ(c.Resources.size(), 2u);
    EXPECT_EQ(c.Resources[0].Clip, a);
    EXPECT_FALSE(c.Resources[0].IsLoop);
}

}  // namespace
