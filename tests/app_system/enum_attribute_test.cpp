#include <gtest/gtest.h>

#include "app_system/label_attribute.h"
#include "app_system/value_attribute.h"
#include "engine/log/log.h"

namespace {

enum class Answer { YES, NO, NA, UNLABELLED };
enum Speed { SLOW, FAST, COUNT };

}  // namespace

template <>
struct app_system::EnumLabels<Answer> {
    static constexpr EnumLabel<Answer> table[] = {
        {Answer::YES, LabelAttribute("Yes")},
        {Answer::NO, LabelAttribute("No")},
        {Answer::NA, LabelAttribute("N/A")},
    };
};

template <>
struct app_system::EnumValues<Speed> {
    static constexpr EnumValue<Speed> table[] = {
        {SLOW, ValueAttribute(0.5f)},
        {FAST, ValueAttribute(2.0f)},
        {COUNT, ValueAttribute(2)},
    };
};

using app_system::LabelAttributeExtensions;
using app_system::ValueAttributeExtensions;

TEST(EnumAttributeTest, LabelsComeFromTheTable) {
    EXPECT_EQ(LabelAttributeExtensions::GetLabel(Answer::YES), "Yes");
    EXPECT_EQ(LabelAttributeExtensions::GetLabel(Answer::NO), "No");
    EXPECT_EQ(LabelAttributeExtensions::GetLabel(Answer::NA), "N/A");
}

TEST(EnumAttributeTest, ValuesComeFromTheTable) {
    EXPECT_EQ(ValueAttributeExtensions::GetFloatValue(FAST), 2.0f);
    EXPECT_EQ(ValueAttributeExtensions::GetFloatValue(SLOW), 0.5f);
    EXPECT_EQ(ValueAttributeExtensions::GetIntValue(COUNT), 2);
    // The number that was not set reads 0.
    EXPECT_EQ(ValueAttributeExtensions::GetIntValue(FAST), 0);
    EXPECT_EQ(ValueAttributeExtensions::GetFloatValue(COUNT), 0.0f);
}

TEST(EnumAttributeTest, ValueMissingFromTheTableIsLoggedAsAnError) {
    engine::LogCapture log;
    EXPECT_EQ(LabelAttributeExtensions::GetLabel(Answer::UNLABELLED), "");
    EXPECT_EQ(ValueAttributeExtensions::GetIntValue(static_cast<Speed>(7)), 0);
    EXPECT_EQ(log.Count(engine::LogType::Error), 2);
}
