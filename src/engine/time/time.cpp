#include "engine/time/time.h"

#include "engine/core/world.h"

namespace engine {

namespace {
TimeState& T() {
    return World::Current().time;
}
}  // namespace

float Time::DeltaTime() {
    return T().deltaTime;
}
float Time::UnscaledDeltaTime() {
    return T().unscaledDeltaTime;
}
double Time::GameTime() {
    return T().time;
}
double Time::UnscaledGameTime() {
    return T().unscaledTime;
}
float Time::TimeScale() {
    return T().timeScale;
}
void Time::SetTimeScale(float scale) {
    T().timeScale = scale < 0 ? 0 : scale;
}
int Time::FrameCount() {
    return T().frameCount;
}
int Time::TargetFrameRate() {
    return T().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    T().targetFrameRate = fps;
}
int Time::VSyncCount() {
    return T().vSyncCount;
}
void Time::SetVSyncCount(int count) {
    T().vSyncCount = count;
}
float Time::FixedDeltaTime() {
    return T().fixedDeltaTime;
}

}  // namespace engine
