/*
 * Converts between date texts, Unix seconds and local calendar time, and reads the clock in
 * milliseconds. FromDateTime trims its input, then moves a Reader through date, optional time and
 * optional zone in that order; a mismatch throws std::invalid_argument. A text with a zone is
 * computed arithmetically as UTC, while one without goes through mktime and so depends on the
 * machine's time zone. FromUnixTime goes the other way with localtime_r.
 */
#include "app_system/timestamp_util.h"

#include <charconv>
#include <ctime>
#include <stdexcept>

namespace app_system {

namespace {

using namespace std::chrono;

[[noreturn]] void NotADateTime(std::string_view text) {
    throw std::invalid_argument("String '" + std::string(text) +
                                "' was not recognized as a valid DateTime.");
}

// A small cursor over the text; every reader fails the whole parse on a
// mismatch, so partial dates never slip through.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ == text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    bool Accept(char c) {
        // Peek gives '\0' at the end of the text, so asking for a separator there fails without
        // reading past the view.
        if (Peek() != c) return false;
        ++pos_;
        return true;
    }
    // Exactly `digits` decimal digits (or between minDigits and digits).
    bool Number(int minDigits, int digits, int& out) {
        size_t end = pos_;
        while (end < text_.size() && end - pos_ < static_cast<size_t>(digits) &&
               text_[end] >= '0' && text_[end] <= '9')
            ++end;
        if (end - pos_ < static_cast<size_t>(minDigits)) return false;
        // The scan above admitted digits only and callers ask for at most four, so the conversion
        // cannot fail or overflow an int.
        std::from_chars(text_.data() + pos_, text_.data() + end, out);
        pos_ = end;
        return true;
    }
    // Digits of a decimal fraction as milliseconds (extra digits truncated).
    bool Fraction(int& millis) {
        size_t start = pos_;
        millis = 0;
        int scale = 100;
        while (!AtEnd() && Peek() >= '0' && Peek() <= '9') {
            // A fraction of "1239" gives 100 + 20 + 3 = 123; scale is 0 from the fourth digit on,
            // which adds nothing. A single "5" gives 500.
            millis += (Peek() - '0') * scale;
            scale /= 10;
            ++pos_;
        }
        return pos_ > start;
    }

  private:
    std::string_view text_;
    size_t pos_ = 0;
};

std::string_view Trim(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

int64_t TimestampUtil::Timestamp() {
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t TimestampUtil::FromDateTime(std::string_view dateTimeString) {
    const std::string_view text = Trim(dateTimeString);
    Reader in(text);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    if (!in.Number(4, 4, y)) NotADateTime(dateTimeString);
    const char dateSeparator = in.Peek();
    if (dateSeparator != '-' && dateSeparator != '/') NotADateTime(dateTimeString);
    in.Accept(dateSeparator);
    // The second separator must match the first, so "2024-01/02" is refused.
    if (!in.Number(1, 2, mo) || !in.Accept(dateSeparator) || !in.Number(1, 2, d))
        NotADateTime(dateTimeString);
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)},
                              day{static_cast<unsigned>(d)}};
    // Number checks digit counts, not calendar values; this refuses month 13 or 30 February.
    if (!date.ok()) NotADateTime(dateTimeString);

    // Trailing spaces are already trimmed, so a space here must lead into a time. A bare date
    // keeps the zeros, meaning midnight.
    if (in.Accept('T') || in.Accept(' ')) {
        if (!in.Number(1, 2, h) || !in.Accept(':') || !in.Number(2, 2, mi))
            NotADateTime(dateTimeString);
        if (in.Accept(':')) {
            if (!in.Number(2, 2, s)) NotADateTime(dateTimeString);
            if (in.Accept('.') && !in.Fraction(ms)) NotADateTime(dateTimeString);
        }
        // Hour 24 and leap second 60 are refused.
        if (h > 23 || mi > 59 || s > 59) NotADateTime(dateTimeString);
    }

    // Zone: none (local time), "Z", or +hh[:mm] / -hh[mm].
    bool local = true;
    int offsetMinutes = 0;
    in.Accept(' ');
    if (in.Accept('Z')) {
        local = false;
    } else if (in.Peek() == '+' || in.Peek() == '-') {
        const int sign = in.Peek() == '-' ? -1 : 1;
        in.Accept(in.Peek());
        int oh = 0, om = 0;
        if (!in.Number(2, 2, oh)) NotADateTime(dateTimeString);
        if (in.Accept(':')) {
            if (!in.Number(2, 2, om)) NotADateTime(dateTimeString);
        } else if (!in.AtEnd() && !in.Number(2, 2, om)) {
            NotADateTime(dateTimeString);
        }
        if (oh > 14 || om > 59) NotADateTime(dateTimeString);
        local = false;
        // The sign covers the minutes too: "-03:30" gives -(3 * 60 + 30) = -210.
        offsetMinutes = sign * (oh * 60 + om);
    }
    if (!in.AtEnd()) NotADateTime(dateTimeString);

    int64_t seconds = 0;
    if (local) {
        std::tm tm{};
        tm.tm_year = y - 1900;
        tm.tm_mon = mo - 1;
        tm.tm_mday = d;
        tm.tm_hour = h;
        tm.tm_min = mi;
        tm.tm_sec = s;
        tm.tm_isdst = -1;  // let the zone rules decide summer time
        tm.tm_wday = -1;   // mktime fills it in on success; -1 is also a valid time
        const std::time_t t = std::mktime(&tm);
        if (tm.tm_wday == -1) NotADateTime(dateTimeString);
        seconds = static_cast<int64_t>(t);
    } else {
        // The offset is how far local time is ahead of UTC, so it is subtracted: 09:00 at +09:00
        // becomes 00:00 UTC.
        const sys_seconds utc = sys_days{date} + hours{h} + minutes{mi} + std::chrono::seconds{s} -
                                minutes{offsetMinutes};
        seconds = utc.time_since_epoch().count();
    }
    // Truncate toward zero as a whole-seconds count of the exact instant.
    const int64_t totalMillis = seconds * 1000 + ms;
    // The milliseconds matter only before the epoch: half a second before it is seconds = -1 and
    // ms = 500, so -500 / 1000 gives 0 rather than -1.
    return totalMillis / 1000;
}

local_seconds TimestampUtil::FromUnixTime(int64_t unixTimeLong) {
    const std::time_t t = static_cast<std::time_t>(unixTimeLong);
    std::tm tm{};
    // The comparison catches a time_t too narrow for the value; localtime_r returns null when the
    // year does not fit.
    if (static_cast<int64_t>(t) != unixTimeLong || localtime_r(&t, &tm) == nullptr)
        throw std::out_of_range("Unix time out of range: " + std::to_string(unixTimeLong));
    // tm counts years from 1900 and months from 0, hence the two additions.
    const year_month_day date{year{tm.tm_year + 1900}, month{static_cast<unsigned>(tm.tm_mon + 1)},
                              day{static_cast<unsigned>(tm.tm_mday)}};
    return local_days{date} + hours{tm.tm_hour} + minutes{tm.tm_min} + seconds{tm.tm_sec};
}

}  // namespace app_system
