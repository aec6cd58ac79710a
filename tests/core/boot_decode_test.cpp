// Headless, nothing is drawn: booting decodes no picture at all.
#include <gtest/gtest.h>

#include "engine/assets/asset_cache.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_image.h"
#include "support/game_fixture.h"

namespace {

class BootDecodeTest : public GameFixture {};

TEST_F(BootDecodeTest, HeadlessBootToTheTitleDecodesNoPicture) {
    engine::AssetCache::Shared().Clear();  // as in a fresh process
    const uint64_t before = engine::Image::DecodeCount();
    Boot("Title");
    Step(3);
    EXPECT_EQ(engine::Image::DecodeCount(), before);
    // The title's pictures are loaded and sized for layout all the same.
    int sized = 0;
    for (auto* image : world.FindAll<engine::UIImage>()) {
        if (!image->sprite || !image->sprite->texture) continue;
        const auto& t = *image->sprite->texture;
        EXPECT_FALSE(t.IsDecoded()) << t.name;
        EXPECT_GT(t.Width(), 0) << t.name;
        EXPECT_EQ(image->sprite->Width(), static_cast<float>(t.Width())) << t.name;
        ++sized;
    }
    EXPECT_GT(sized, 0);
}

}  // namespace
