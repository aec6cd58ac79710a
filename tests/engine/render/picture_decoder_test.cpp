/*
 * Writes small PNG files to the temp folder, starts a decoding job for each, and compares what
 * Take hands back with the picture that was saved. Files are complete before their job starts, and
 * a file that holds no picture must give an empty result.
 */
#include "engine/render/picture_decoder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using engine::Image;
using engine::PictureJob;

TEST(PictureDecoderTest, EveryQueuedPictureComesBackWithItsMipChain) {
    const auto dir = std::filesystem::temp_directory_path() / "washday-picture-decoder";
    std::filesystem::create_directories(dir);
    std::vector<Image> pictures;
    std::vector<std::shared_ptr<PictureJob>> jobs;
    for (int i = 0; i < 12; ++i) {
        // Width and red differ for each picture, so a mix-up between jobs shows; red peaks at 11 ×
        // 20 = 220 and fits a byte.
        Image img(8 + i, 4, {static_cast<uint8_t>(i * 20), 100, 50, 255});
        const auto file = dir / (std::to_string(i) + ".png");
        ASSERT_TRUE(img.SavePng(file));
        pictures.push_back(img);
        jobs.push_back(PictureJob::Start(file));
    }
    // Taken at once: some are still queued and decode here, some on a worker.
    for (size_t i = 0; i < jobs.size(); ++i) {
        engine::DecodedPicture d = jobs[i]->Take();
        ASSERT_TRUE(d.image) << i;
        EXPECT_EQ(*d.image, pictures[i]) << i;
        ASSERT_FALSE(d.mipChain.empty()) << i;
        // The chain starts at half size, not with the picture itself, and odd widths round down: 9
        // becomes 4.
        EXPECT_EQ(d.mipChain.front().Width(), pictures[i].Width() / 2) << i;
        EXPECT_EQ(d.mipChain.back().Width(), 1) << i;
        EXPECT_EQ(d.mipChain.back().Height(), 1) << i;
        EXPECT_EQ(d.mipChain.back().At(0, 0).g, 100) << "levels average the pixels";
    }
    std::filesystem::remove_all(dir);
}

TEST(PictureDecoderTest, AFileThatIsNoPictureComesBackEmpty) {
    const auto file = std::filesystem::temp_directory_path() / "washday-not-a-picture.png";
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fputs("text", f);
    // Closing writes the buffered text out, so the job finds it on disk.
    std::fclose(f);
    EXPECT_FALSE(PictureJob::Start(file)->Take().image);
    std::filesystem::remove(file);
}

}  // namespace
