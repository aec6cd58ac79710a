#pragma once
// The game's own single-precision trigonometry, cube root and hypotenuse.
//
// The desktop's C library and the browser's give different last bits for
// sinf, cosf, tanf, asinf, acosf, atanf, atan2f, hypotf and cbrtf (a few in a
// hundred inputs for some), and the physics library and glm call them every
// step, so a seed played the same on both for a while and then parted. The
// functions here are computed in double precision from +, -, *, / and sqrt
// alone (compiled without contracted multiply-adds), so every build gets the
// same bits; they are within half a unit in the last place but for rare
// inputs that lie almost exactly between two floats.
//
// float_math.cpp also defines the C library's names for them (sinf, cosf,
// sincosf, tanf, asinf, acosf, atanf, atan2f, hypotf, cbrtf): linked into
// every program of the game (engine_core carries the object), they are the
// ones the game, glm and the physics library call. expf, exp2f, logf, log2f
// and powf already agree between the libraries and are left to them.
namespace engine::float_math {

float Sin(float x);
float Cos(float x);
void SinCos(float x, float* sine, float* cosine);
float Tan(float x);
float Asin(float x);
float Acos(float x);
float Atan(float x);
float Atan2(float y, float x);
float Hypot(float x, float y);
float Cbrt(float x);

}  // namespace engine::float_math
