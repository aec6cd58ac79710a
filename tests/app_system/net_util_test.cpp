#include "app_system/net_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <regex>

#include "app_system/timestamp_util.h"
#include "engine/log/log.h"

namespace {

using app_system::NetUtil;

// Pins the local zone for the tests that read local time (POSIX rule, no
// zone database needed), and puts the old one back.
class LocalZone {
  public:
    explicit LocalZone(const char* rule) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", rule, 1);
        tzset();
    }
    ~LocalZone() {
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    std::optional<std::string> old_;
};

TEST(NetUtilTest, DomainChoosesTheSchemeAndBaseAddress) {
    const std::pair<const char*, const char*> cases[] = {
        {"127.0.0.1", "http://127.0.0.1/api/v1"},
        {"192.168.99.100", "http://192.168.99.100/api/v1"},
        {"127.0.0.2", "https://127.0.0.2/api/v1"},
        {"api.example.com", "https://api.example.com/api/v1"},
    };
    for (const auto& [domain, base] : cases) {
        NetUtil::SetDomain(domain);
        EXPECT_EQ(NetUtil::GetDomain(), domain);
        EXPECT_EQ(NetUtil::GetApiRequestUrl("/users"), std::string(base) + "/users");
    }
    NetUtil::SetApiRequestUrl("https://other.example/v2");
    EXPECT_EQ(NetUtil::GetApiRequestUrl("/x"), "https://other.example/v2/x");
    EXPECT_EQ(NetUtil::GetDomain(), "api.example.com");

    NetUtil::SetSessionKey("session-1");
    EXPECT_EQ(NetUtil::GetSessionKey(), "session-1");
    EXPECT_EQ(NetUtil::GetAuthToken(), "session-1");
}

TEST(NetUtilTest, NonceIsTheZeroPaddedTimestamp) {
    const int64_t before = app_system::TimestampUtil::Timestamp();
    const std::string nonce = NetUtil::GetNonce();
    const int64_t after = app_system::TimestampUtil::Timestamp();
    ASSERT_EQ(nonce.size(), 16u);
    // 13-digit millisecond stamps (until the year 2286) leave three zeros.
    EXPECT_EQ(nonce.substr(0, 3), "000");
    const int64_t value = std::stoll(nonce);
    EXPECT_GE(value, before);
    EXPECT_LE(value, after);
}

TEST(NetUtilTest, UniqueIdsAreFreshRandomUuids) {
    const std::regex shape("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    const std::string a = NetUtil::GetUniqueId();
    EXPECT_TRUE(std::regex_match(a, shape)) << a;
    EXPECT_NE(a, NetUtil::GetUniqueId());
}

TEST(NetUtilTest, EscapeUrlLeavesOnlyUnreservedCharacters) {
    EXPECT_EQ(NetUtil::EscapeUrl("!*'()"), "%21%2A%27%28%29");
    EXPECT_EQ(NetUtil::EscapeUrl("f(x)"), "f%28x%29");
    EXPECT_EQ(NetUtil::EscapeUrl("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(NetUtil::EscapeUrl("a b&c=d/e?f#g+h%"), "a%20b%26c%3Dd%2Fe%3Ff%23g%2Bh%25");
    EXPECT_EQ(NetUtil::EscapeUrl("\xE6\xB4\x97"), "%E6%B4%97");  // UTF-8 bytes, upper-case hex
    EXPECT_EQ(NetUtil::EscapeUrl(""), "");
}

TEST(NetUtilTest, Md5IsLowerCaseHex) {
    EXPECT_EQ(NetUtil::ConvertMd5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(NetUtil::ConvertMd5("The quick brown fox jumps over the lazy dog"),
              "9e107d9d372bb6826bd81d3542a419d6");
}

constexpr const char* KEY = "0123456789abcdef";
constexpr const char* IV = "fedcba9876543210";

TEST(NetUtilTest, AesTextMatchesReferenceAndRoundTrips) {
    // From openssl enc -aes-128-cbc -nopad over the zero-filled text.
    EXPECT_EQ(NetUtil::EncryptString(KEY, IV, "hello world"), "/K3iSpCH7oTCK0GJ5b1Fpw==");
    EXPECT_EQ(NetUtil::DecryptString(KEY, IV, "/K3iSpCH7oTCK0GJ5b1Fpw=="), "hello world");

    const std::string text = "Wash Day \xE6\xB4\x97 longer than one block";
    EXPECT_EQ(NetUtil::DecryptString(KEY, IV, NetUtil::EncryptString(KEY, IV, text)), text);

    const NetUtil::Bytes bytes = {1, 2, 3, 0, 0};
    const NetUtil::Bytes cipher = NetUtil::EncryptBytes(KEY, IV, bytes);
    ASSERT_EQ(cipher.size(), 16u);
    NetUtil::Bytes padded = bytes;
    padded.resize(16, 0);
    EXPECT_EQ(NetUtil::DecryptBytes(KEY, IV, cipher), padded);
    EXPECT_EQ(NetUtil::DecryptBytesToString(KEY, IV, NetUtil::EncryptBytes(KEY, IV, {'o', 'k'})),
              "ok");
    EXPECT_EQ(NetUtil::DecryptStringToBytes(KEY, IV, NetUtil::EncryptString(KEY, IV, "ok")),
              (NetUtil::Bytes{'o', 'k', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(NetUtilTest, OnlyDecryptBytesCatchesItsFailures) {
    engine::LogCapture log;
    EXPECT_EQ(NetUtil::DecryptBytes("short", IV, NetUtil::Bytes(16, 0)), std::nullopt);
    EXPECT_EQ(NetUtil::DecryptBytes(KEY, IV, NetUtil::Bytes(15, 0)), std::nullopt);
    EXPECT_EQ(log.Count(engine::LogType::Error), 2);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "DecryptBytes Failed : "));
    EXPECT_FALSE(log.Contains(KEY));  // no key material in the log

    EXPECT_THROW(NetUtil::DecryptBytesToString(KEY, IV, NetUtil::Bytes(3, 0)), std::runtime_error);
    EXPECT_THROW(NetUtil::EncryptString("short", IV, "x"), std::runtime_error);
    EXPECT_THROW(NetUtil::DecryptString(KEY, IV, "not base64!"), std::runtime_error);
}

TEST(NetUtilTest, FromDateTimeReadsZonedAndLocalTimes) {
    LocalZone zone("JST-9");  // nine hours ahead of UTC, no summer time
    const std::pair<const char*, int64_t> cases[] = {
        {"1970-01-01T00:00:00Z", 0},
        {"2024-05-01T00:30:00Z", 1714523400},
        {"2024-05-01T09:30:00+09:00", 1714523400},
        {"2024-04-30T19:30:00-0500", 1714523400},
        {"2024-05-01 09:30:00", 1714523400},       // local
        {"2024/05/01 09:30", 1714523400},          // local, no seconds
        {"2024-05-01T00:30:00.999Z", 1714523400},  // fraction truncated
        {"1969-12-31T23:59:59.5Z", 0},             // toward zero
        {"2000-02-29T12:00:00Z", 951825600},
        {"  2000-02-29T21:00:00  ", 951825600},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(NetUtil::FromDateTime(text), expected);
    }
    EXPECT_EQ(NetUtil::FromDateTime("2024-05-01"), 1714489200);  // local midnight
}

TEST(NetUtilTest, FromDateTimeRejectsWhatIsNotADate) {
    for (const char* bad :
         {"", "yesterday", "2024-13-01", "2023-02-29", "2024-05-01T25:00", "2024-05-01T09:60",
          "2024-05-01 09:30 extra", "2024-05/01", "24-05-01", "2024-05-01T"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(NetUtil::FromDateTime(bad), std::invalid_argument);
    }
}

TEST(NetUtilTest, FromUnixTimeGivesLocalWallClock) {
    using namespace std::chrono;
    LocalZone zone("JST-9");
    const local_seconds expected = local_days{year{1970} / 1 / 1} + hours{9};
    EXPECT_EQ(NetUtil::FromUnixTime(0), expected);
    EXPECT_EQ(NetUtil::FromUnixTime(1714523400),
              local_days{year{2024} / 5 / 1} + hours{9} + minutes{30});
    EXPECT_EQ(NetUtil::unixTime.time_since_epoch().count(), 0);
}

}  // namespace
