#include "game1/cloth_fall.h"

#include <algorithm>

#include "engine/random/random.h"
#include "engine/time/time.h"

namespace {
glm::vec3 Lerp(glm::vec3 u, glm::vec3 w, float t) {
    return u + (w - u) * t;
}
}  // namespace

void ClothFall::SetControlPointList(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3) {
    controlPointList = {p0, p1, p2, p3};
    transform().SetPosition(p0);
}

glm::vec3 ClothFall::GetPoint(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    glm::vec3 a1 = Lerp(p0, p1, t), a2 = Lerp(p1, p2, t), a3 = Lerp(p2, p3, t);
    glm::vec3 b1 = Lerp(a1, a2, t), b2 = Lerp(a2, a3, t);
    return Lerp(b1, b2, t);
}

void ClothFall::Start() {
    lifeTime = 0.0f;
    initRotation = transform().GetLocalEulerAngles();
    fullScale = transform().localScale;
    if (!randomRotationList.empty())
        randomRotation = randomRotationList[engine::Random::Range(
            0, static_cast<int>(randomRotationList.size()))];
}

void ClothFall::Update() {
    lifeTime += engine::Time::DeltaTime();
    float t = std::min(lifeTime / fallTime, 1.0f);
    if (controlPointList.size() == 4)
        transform().SetPosition(GetPoint(controlPointList[0], controlPointList[1],
                                         controlPointList[2], controlPointList[3], t));
    transform().SetLocalEulerAngles(initRotation + t * randomRotation);
    // A quick pop, easing out, rather than appearing from nowhere at full size.
    const float grown = appearTime > 0.0f ? std::min(lifeTime / appearTime, 1.0f) : 1.0f;
    transform().localScale = fullScale * (1.0f - (1.0f - grown) * (1.0f - grown));
    if (lifeTime > fallTime) engine::Destroy(&gameObject());
}
