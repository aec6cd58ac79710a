#include "game4/game4_rig.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"
#include "game4/game4_props.h"

namespace game4_rig {

namespace {

// Arm swings (degrees about the shoulder's x axis; negative raises it forward).
constexpr float ARM_HOLD = -45.0f;
constexpr float ARM_RELEASE = -95.0f;

// One pose of every animated part of the rig. Each clip keys all of them, so
// a state never inherits a leftover pose from the one before.
struct RigPose {
    glm::vec3 offset{0.0f};  // the whole figure (hops, sinks)
    float twist = 0.0f;      // turn about y (winding up)
    float lean = 0.0f;       // forward lean about x
    glm::vec3 squash{1.0f};
    float armR = ARM_HOLD, armL = -15.0f;  // forward swing
    float spreadR = 8.0f, spreadL = 8.0f;  // outward swing
    float nod = 0.0f;                      // head tilt, down is positive
    bool sad = false;
};

const RigPose REST{};

// The end of the throw: the hanger leaves the hand here.
RigPose ReleasePose() {
    RigPose p = REST;
    p.armR = ARM_RELEASE;
    p.lean = 8.0f;
    p.armL = 15.0f;
    return p;
}

// A quarter into the catch, where the catch starts: the hanger arrives here.
RigPose GrabPose() {
    RigPose p = REST;
    p.armR = ARM_RELEASE;
    p.armL = -90.0f;
    p.spreadR = p.spreadL = 4.0f;
    p.offset.y = 0.05f;
    p.lean = 6.0f;
    return p;
}

// Where the right hand's hanger node is in body space in `pose`.
glm::vec3 HandPoint(const RigPose& pose) {
    const glm::vec3 hand(0.0f, -ARM_LENGTH - HAND_REACH, 0.0f);
    const glm::vec3 atShoulder =
        SHOULDER_R + engine::EulerToQuat({pose.armR, 0.0f, pose.spreadR}) * hand;
    return pose.offset +
           engine::EulerToQuat({pose.lean, pose.twist, 0.0f}) * (pose.squash * atShoulder);
}

std::shared_ptr<engine::AnimationClip> Clip(const std::string& name, float length, bool loop,
                                            const std::vector<std::pair<float, RigPose>>& keys) {
    auto clip = std::make_shared<engine::AnimationClip>(name, length, loop);
    auto track = [&](const char* path, engine::CurveProperty property, auto value) {
        std::vector<engine::Vector3Key> k;
        for (const auto& [t, pose] : keys) k.emplace_back(t, value(pose));
        clip->AddCurve(path, property, k);
    };
    using P = engine::CurveProperty;
    track("Body/Swivel/Pose", P::LocalPosition, [](const RigPose& p) { return p.offset; });
    track("Body/Swivel/Pose", P::LocalEulerAngles,
          [](const RigPose& p) { return glm::vec3(p.lean, p.twist, 0.0f); });
    track("Body/Swivel/Pose", P::LocalScale, [](const RigPose& p) { return p.squash; });
    track("Body/Swivel/Pose/ShoulderR", P::LocalEulerAngles,
          [](const RigPose& p) { return glm::vec3(p.armR, 0.0f, p.spreadR); });
    track("Body/Swivel/Pose/ShoulderL", P::LocalEulerAngles,
          [](const RigPose& p) { return glm::vec3(p.armL, 0.0f, -p.spreadL); });
    track("Body/Swivel/Pose/Head", P::LocalEulerAngles,
          [](const RigPose& p) { return glm::vec3(p.nod, 0.0f, 0.0f); });
    track("Body/Swivel/Pose/Head/FaceHappy", P::LocalScale,
          [](const RigPose& p) { return glm::vec3(p.sad ? 0.0f : 1.0f); });
    track("Body/Swivel/Pose/Head/FaceSad", P::LocalScale,
          [](const RigPose& p) { return glm::vec3(p.sad ? 1.0f : 0.0f); });
    return clip;
}

}  // namespace

std::shared_ptr<engine::AnimatorController> CharacterAnimations() {
    static std::shared_ptr<engine::AnimatorController> shared = [] {
        RigPose bob = REST;
        bob.offset.y = 0.03f;
        bob.squash = {1.02f, 0.98f, 1.02f};
        bob.nod = -4.0f;

        // Throw: wind up with the arm back and the body turned, then whip it forward.
        RigPose windUp = REST;
        windUp.armR = 80.0f;
        windUp.twist = 32.0f;
        windUp.lean = -8.0f;
        windUp.armL = -50.0f;
        windUp.squash = {1.04f, 0.96f, 1.04f};
        RigPose whip = REST;
        whip.armR = ARM_RELEASE - 10.0f;
        whip.twist = -22.0f;
        whip.lean = 12.0f;
        whip.armL = 20.0f;
        const RigPose release = ReleasePose();

        // Catch: arms up and out toward the hanger, hands together where it
        // arrives, then pulled in with a little squash.
        RigPose reach = REST;
        reach.armR = reach.armL = -150.0f;
        reach.spreadR = reach.spreadL = 18.0f;
        reach.offset.y = 0.08f;
        const RigPose grab = GrabPose();
        RigPose hug = REST;
        hug.armR = hug.armL = -70.0f;
        hug.squash = {1.1f, 0.88f, 1.1f};
        hug.lean = -4.0f;

        RigPose cheerLow = REST;
        cheerLow.armR = cheerLow.armL = -165.0f;
        cheerLow.spreadR = cheerLow.spreadL = 25.0f;
        cheerLow.squash = {1.06f, 0.94f, 1.06f};
        RigPose cheerHigh = cheerLow;
        cheerHigh.offset.y = 0.35f;
        cheerHigh.spreadR = cheerHigh.spreadL = 42.0f;
        cheerHigh.squash = {0.95f, 1.08f, 0.95f};
        cheerHigh.nod = -10.0f;

        RigPose slump = REST;
        slump.sad = true;
        slump.offset.y = -0.05f;
        slump.squash = {1.06f, 0.9f, 1.06f};
        slump.armR = slump.armL = 12.0f;
        slump.spreadR = slump.spreadL = 4.0f;
        slump.nod = 24.0f;
        slump.lean = 10.0f;
        RigPose shock = REST;
        shock.sad = true;
        shock.armR = shock.armL = -120.0f;
        shock.spreadR = shock.spreadL = 35.0f;
        shock.offset.y = 0.06f;

        auto c = std::make_shared<engine::AnimatorController>();
        c->AddState("Wait", Clip("Wait", 1.2f, true, {{0.0f, REST}, {0.6f, bob}, {1.2f, REST}}));
        c->AddState("Throw", Clip("Throw", 0.42f, false,
                                  {{0.0f, REST}, {0.2f, windUp}, {0.34f, whip}, {0.42f, release}}));
        c->AddState("ThrowEnd", Clip("ThrowEnd", 0.4f, false, {{0.0f, release}, {0.4f, REST}}));
        c->AddState("Catch", Clip("Catch", 0.6f, false,
                                  {{0.0f, reach}, {0.15f, grab}, {0.34f, hug}, {0.6f, REST}}));
        c->AddState("Win", Clip("Win", 0.6f, true,
                                {{0.0f, cheerLow}, {0.3f, cheerHigh}, {0.6f, cheerLow}}));
        c->AddState("Lose", Clip("Lose", 0.9f, false,
                                 {{0.0f, REST}, {0.15f, shock}, {0.55f, slump}, {0.9f, slump}}));
        c->AddExitTransition("ThrowEnd", "Wait");
        return c;
    }();
    return shared;
}

}  // namespace game4_rig

namespace game4_props {

glm::vec3 ThrowReleasePoint() {
    return game4_rig::HandPoint(game4_rig::ReleasePose());
}

glm::vec3 CatchPoint() {
    return game4_rig::HandPoint(game4_rig::GrabPose());
}

}  // namespace game4_props
