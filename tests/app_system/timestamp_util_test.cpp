#include "app_system/timestamp_util.h"

#include <gtest/gtest.h>

#include <boost/describe/class.hpp>
#include <memory>

namespace dump_test {

struct Inner {
    int a = 1;
};
BOOST_DESCRIBE_STRUCT(Inner, (), (a))

struct Outer {
    int32_t level = 7;
    std::string name = "towel";
    bool on = true;
    float rate = 1.5f;
    short small = -2;
    Inner inner;
    Inner* missing = nullptr;
    std::unique_ptr<Inner> owned = std::make_unique<Inner>();
    int64_t big = 10000000000;
    std::vector<int> list{1, 2};
    int after = 3;
};
BOOST_DESCRIBE_STRUCT(Outer, (),
                      (level, name, on, rate, small, inner, missing, owned, big, list, after))

class Hidden {
  public:
    explicit Hidden(double v) : value(v) {}

  private:
    double value;
    BOOST_DESCRIBE_CLASS(Hidden, (), (), (), (value))
};

}  // namespace dump_test

namespace {

using app_system::TimestampUtil;

TEST(TimestampUtilTest, TimestampIsMillisecondsSinceTheEpoch) {
    using namespace std::chrono;
    const int64_t before =
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const int64_t stamp = TimestampUtil::Timestamp();
    const int64_t after =
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
    EXPECT_EQ(TimestampUtil::FromDateTime("1970-01-02T00:00:00Z"), 86400);
}

TEST(TimestampUtilTest, DumpWalksDeclaredFieldsAndStopsAtAList) {
    const dump_test::Outer outer;
    const std::string expected =
        ">  dump_test::Outer {\n"
        "      level => 7\n"
        "      name => towel\n"
        "      on => True\n"
        "      rate => 1.5\n"
        "      small => -2\n"
        "      inner => \n"
        "      dump_test::Inner {\n"
        "          a => 1\n"
        "      }\n"
        "      missing => null \n"
        "      owned => \n"
        "      dump_test::Inner {\n"
        "          a => 1\n"
        "      }\n"
        "      big => 10000000000\n"
        "  }\n";
    EXPECT_EQ(TimestampUtil::Dump(outer, "  ", ">"), expected);
    EXPECT_EQ(TimestampUtil::Dump(dump_test::Hidden(0.25), "", ""),
              "dump_test::Hidden {\n    value => 0.25\n}\n");
}

TEST(TimestampUtilTest, DumpLogsAsInformation) {
    engine::LogCapture log;
    TimestampUtil::Dump(dump_test::Inner{});
    EXPECT_TRUE(log.Contains(engine::LogType::Info, "dump_test::Inner {\n    a => 1\n}\n"));
}

}  // namespace
