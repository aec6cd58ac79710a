#pragma once
// Frame time of the current world. All values refer to the frame being run.
namespace engine {

struct TimeState {
    double time = 0;          // scaled seconds since the world started
    double unscaledTime = 0;  // real seconds since the world started
    float deltaTime = 0;      // scaled duration of this frame
    float unscaledDeltaTime = 0;
    float timeScale = 1.0f;
    int frameCount = 0;  // number of the frame being run; 1 for the first frame
    int targetFrameRate = 60;
    int vSyncCount = 0;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 0.3333f;  // a long stall never runs more physics than this
    // A slow frame runs at most this many fixed steps; the physics time it
    // could not catch up is dropped, so one slow frame never makes the next
    // one slower still.
    int maximumFixedStepsPerFrame = 3;
};

class Time {
  public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static double GameTime();
    static double UnscaledGameTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static int FrameCount();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static int VSyncCount();
    static void SetVSyncCount(int count);
    static float FixedDeltaTime();
};

}  // namespace engine
