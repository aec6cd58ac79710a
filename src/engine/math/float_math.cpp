// Single-precision functions computed in double precision with nothing but
// IEEE basic operations, so that the desktop and the browser agree to the bit
// (see float_math.h). Built with -ffp-contract=off: a fused multiply-add on
// one machine and not on another would part them again.
#include "engine/math/float_math.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace engine::float_math {

namespace {

constexpr double PI = 3.141592653589793;
constexpr double PI_2 = 1.5707963267948966;
constexpr double PI_4 = 0.7853981633974483;
constexpr double TWO_OVER_PI = 0.6366197723675814;
// pi/2 in three parts, the first two of 33 bits: k * part is exact for the
// k of any float below 2^19.
constexpr double PIO2_1 = 1.5707963267341256;     // 0x1.921fb544p+0
constexpr double PIO2_2 = 6.077100506303966e-11;  // 0x1.0b4611a6p-34
constexpr double PIO2_3 = 2.0222662487959506e-21;
// The bits of 2/pi after the binary point, for reducing large arguments.
constexpr uint32_t TWO_OVER_PI_BITS[] = {0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0,
                                         0xDB629599, 0x3C439041, 0xFE5163AB, 0xDEBBC561};

float NaN() {
    return std::numeric_limits<float>::quiet_NaN();
}

// Bit i (1 = the first after the binary point) of 2/pi; 0 before it.
uint32_t TwoOverPiBit(int i) {
    if (i < 1) return 0;
    const int word = (i - 1) / 32, shift = 31 - (i - 1) % 32;
    return (TWO_OVER_PI_BITS[word] >> shift) & 1u;
}

// x = r + q * pi/2 with |r| <= pi/4 (a hair more at worst), for finite x.
double Reduce(float x, int& q) {
    const double d = x;
    if (std::fabs(d) <= PI_4) {
        q = 0;
        return d;
    }
    if (std::fabs(d) < 524288.0) {  // 2^19
        const double k = std::floor(d * TWO_OVER_PI + 0.5);
        q = static_cast<int>(static_cast<int64_t>(k) & 3);
        return ((d - k * PIO2_1) - k * PIO2_2) - k * PIO2_3;
    }
    // Large: x = m * 2^e exactly; the bits of 2/pi from e - 1 on give
    // x * 2/pi modulo 4 in 128 bits (the bits before contribute multiples of 4).
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const bool negative = (bits >> 31) != 0;
    const int e = static_cast<int>((bits >> 23) & 0xFF) - 127 - 23;
    const uint64_t m = (bits & 0x7FFFFF) | 0x800000;
    unsigned __int128 window = 0;
    for (int j = 0; j < 128; ++j) window = (window << 1) | TwoOverPiBit(e - 1 + j);
    const unsigned __int128 product = window * m;  // modulo 2^128
    int quadrant = static_cast<int>(product >> 126);
    // The fraction in [-1/2, 1/2) of a quarter turn, as a signed 126-bit value.
    const unsigned __int128 fractionMask = (static_cast<unsigned __int128>(1) << 126) - 1;
    auto fraction = static_cast<__int128>(product & fractionMask);
    if (fraction >= (static_cast<__int128>(1) << 125)) {
        fraction -= static_cast<__int128>(1) << 126;
        ++quadrant;
    }
    const auto high = static_cast<int64_t>(fraction >> 62);
    const auto low = static_cast<int64_t>(fraction & ((static_cast<__int128>(1) << 62) - 1));
    const double f = static_cast<double>(high) * 0x1p-64 + static_cast<double>(low) * 0x1p-126;
    double r = f * PI_2;
    if (negative) {
        r = -r;
        quadrant = -quadrant;
    }
    q = quadrant & 3;
    return r;
}

// Taylor series to well past double precision on |r| <= pi/4.
double SinKernel(double r) {
    const double z = r * r;
    double p = 1.0 / 51090942171709440000.0;  // 1/21!
    constexpr double COEFFS[] = {-1.0 / 121645100408832000.0,
                                 1.0 / 355687428096000.0,
                                 -1.0 / 1307674368000.0,
                                 1.0 / 6227020800.0,
                                 -1.0 / 39916800.0,
                                 1.0 / 362880.0,
                                 -1.0 / 5040.0,
                                 1.0 / 120.0,
                                 -1.0 / 6.0,
                                 1.0};
    for (double c : COEFFS) p = p * z + c;
    return r * p;
}

double CosKernel(double r) {
    const double z = r * r;
    double p = -1.0 / 1124000727777607680000.0;  // -1/22!
    constexpr double COEFFS[] = {1.0 / 2432902008176640000.0,
                                 -1.0 / 6402373705728000.0,
                                 1.0 / 20922789888000.0,
                                 -1.0 / 87178291200.0,
                                 1.0 / 479001600.0,
                                 -1.0 / 3628800.0,
                                 1.0 / 40320.0,
                                 -1.0 / 720.0,
                                 1.0 / 24.0,
                                 -1.0 / 2.0,
                                 1.0};
    for (double c : COEFFS) p = p * z + c;
    return p;
}

// sin and cos of x in double, x finite.
void SinCosDouble(float x, double& s, double& c) {
    int q = 0;
    const double r = Reduce(x, q);
    const double sr = SinKernel(r), cr = CosKernel(r);
    switch (q) {
        case 0:
            s = sr;
            c = cr;
            break;
        case 1:
            s = cr;
            c = -sr;
            break;
        case 2:
            s = -sr;
            c = -cr;
            break;
        default:
            s = -cr;
            c = sr;
            break;
    }
}

// atan in double for any double (NaN gives NaN).
double AtanDouble(double t) {
    const bool negative = std::signbit(t);
    double a = std::fabs(t);
    const bool inverted = a > 1.0;
    if (inverted) a = 1.0 / a;
    // Two halvings of the angle: tan(x/2) = tan x / (1 + sqrt(1 + tan^2 x)).
    for (int i = 0; i < 2; ++i) a = a / (1.0 + std::sqrt(1.0 + a * a));
    const double z = a * a;
    double p = 1.0 / 27.0;
    for (int n = 25; n >= 1; n -= 2) p = p * -z + 1.0 / n;
    double result = 4.0 * (a * p);
    if (inverted) result = PI_2 - result;
    return negative ? -result : result;
}

double Atan2Double(double y, double x) {
    if (std::fabs(y) <= std::fabs(x)) {
        const double a = AtanDouble(y / x);
        if (!std::signbit(x)) return a;
        return std::signbit(y) ? a - PI : a + PI;
    }
    return (y > 0 ? PI_2 : -PI_2) - AtanDouble(x / y);
}

}  // namespace

float Sin(float x) {
    if (!std::isfinite(x)) return NaN();
    double s = 0, c = 0;
    SinCosDouble(x, s, c);
    return static_cast<float>(s);
}

float Cos(float x) {
    if (!std::isfinite(x)) return NaN();
    double s = 0, c = 0;
    SinCosDouble(x, s, c);
    return static_cast<float>(c);
}

void SinCos(float x, float* sine, float* cosine) {
    if (!std::isfinite(x)) {
        *sine = *cosine = NaN();
        return;
    }
    double s = 0, c = 0;
    SinCosDouble(x, s, c);
    *sine = static_cast<float>(s);
    *cosine = static_cast<float>(c);
}

float Tan(float x) {
    if (!std::isfinite(x)) return NaN();
    double s = 0, c = 0;
    SinCosDouble(x, s, c);
    return static_cast<float>(s / c);
}

float Asin(float x) {
    if (std::isnan(x) || std::fabs(x) > 1.0f) return NaN();
    const double d = x;
    const double root = std::sqrt((1.0 - d) * (1.0 + d));
    if (root == 0.0) return static_cast<float>(d > 0 ? PI_2 : -PI_2);
    return static_cast<float>(AtanDouble(d / root));
}

float Acos(float x) {
    if (std::isnan(x) || std::fabs(x) > 1.0f) return NaN();
    const double d = x;
    if (d == 0.0) return static_cast<float>(PI_2);
    const double root = std::sqrt((1.0 - d) * (1.0 + d));
    if (d > 0) return static_cast<float>(AtanDouble(root / d));
    return static_cast<float>(PI - AtanDouble(root / -d));
}

float Atan(float x) {
    return static_cast<float>(AtanDouble(x));
}

float Atan2(float y, float x) {
    if (std::isnan(x) || std::isnan(y)) return NaN();
    const double sign = std::signbit(y) ? -1.0 : 1.0;
    if (y == 0.0f) return static_cast<float>(std::signbit(x) ? sign * PI : sign * 0.0);
    if (x == 0.0f) return static_cast<float>(sign * PI_2);
    if (std::isinf(y)) {
        if (std::isinf(x)) return static_cast<float>(sign * (x > 0 ? PI_4 : 3.0 * PI_4));
        return static_cast<float>(sign * PI_2);
    }
    if (std::isinf(x)) return static_cast<float>(x > 0 ? sign * 0.0 : sign * PI);
    return static_cast<float>(Atan2Double(y, x));
}

float Hypot(float x, float y) {
    if (std::isinf(x) || std::isinf(y)) return std::numeric_limits<float>::infinity();
    if (std::isnan(x) || std::isnan(y)) return NaN();
    const double dx = x, dy = y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

float Cbrt(float x) {
    if (x == 0.0f || !std::isfinite(x)) return x;
    const double d = std::fabs(static_cast<double>(x));
    // A first guess from the exponent (a third of it), then Newton's steps.
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    const uint64_t high = (bits >> 32) / 3 + 715094163u;
    bits = high << 32;
    double y;
    std::memcpy(&y, &bits, sizeof y);
    for (int i = 0; i < 6; ++i) y = y - (y * y * y - d) / (3.0 * y * y);
    return static_cast<float>(x < 0 ? -y : y);
}

}  // namespace engine::float_math

// The C library's names: every call in the program (the game's, glm's, the
// physics library's) comes here instead of to the library's own.
extern "C" {
float sinf(float x) {
    return engine::float_math::Sin(x);
}
float cosf(float x) {
    return engine::float_math::Cos(x);
}
void sincosf(float x, float* s, float* c) {
    engine::float_math::SinCos(x, s, c);
}
float tanf(float x) {
    return engine::float_math::Tan(x);
}
float asinf(float x) {
    return engine::float_math::Asin(x);
}
float acosf(float x) {
    return engine::float_math::Acos(x);
}
float atanf(float x) {
    return engine::float_math::Atan(x);
}
float atan2f(float y, float x) {
    return engine::float_math::Atan2(y, x);
}
float hypotf(float x, float y) {
    return engine::float_math::Hypot(x, y);
}
float cbrtf(float x) {
    return engine::float_math::Cbrt(x);
}
}
