/*
 * Places objects in a tree by storing only local values and deriving world values on demand from
 * the chain of parents. Positions go through the combined matrices, while rotations and scales are
 * multiplied up the chain separately. World setters convert back through the parent and write the
 * local fields, so nothing is cached that could go stale. The later methods edit the tree itself,
 * where an object is owned by its parent's child list or its scene's root list, and moving it
 * means moving that ownership.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace engine {

// The rightmost factor acts first, so a vector turns about Z, then X, then Y. QuatToEuler reads
// its angles from the matrix of this same product, so the two must change together.
glm::quat EulerToQuat(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

namespace {
// Brings an angle into the range from 0 up to 360: -90 becomes 270 and 725 becomes 5. Values
// within 0.0005 of a full turn snap to 0, so rounding noise just below zero does not show up as
// almost 360.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 359.9995f) d = 0.0f;
    return d;
}
}  // namespace

glm::vec3 QuatToEuler(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto R = [&](int row, int col) { return m[col][row]; };
    // In the Y*X*Z product this element equals -sin(x). Rounding can push it slightly past 1,
    // where asin would give NaN, hence the clamp.
    float sx = std::clamp(-R(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(R(0, 2), R(2, 2));
        z = std::atan2(R(1, 0), R(1, 1));
    } else {
        // With x at 90 or -90 degrees, Y and Z turn about the same axis and only their combination
        // can be read. Y takes all of it: (90, 30, 10) comes back as (90, 20, 0), which is the
        // same rotation.
        y = std::atan2(-R(2, 0), R(0, 0));
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Transform* Transform::GetParent() const {
    return owner_.parent_ ? &owner_.parent_->transform : nullptr;
}

glm::mat4 Transform::GetLocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

glm::mat4 Transform::GetLocalToWorldMatrix() const {
    glm::mat4 m = GetLocalMatrix();
    // Each ancestor multiplies from the left, so a point passes through the nearest parent first
    // and the root last.
    for (GameObject* p = owner_.parent_; p; p = p->parent_) m = p->transform.GetLocalMatrix() * m;
    return m;
}

glm::mat4 Transform::GetWorldToLocalMatrix() const {
    return glm::inverse(GetLocalToWorldMatrix());
}

glm::vec3 Transform::GetPosition() const {
    Transform* parent = GetParent();
    return parent ? parent->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
    Transform* parent = GetParent();
    localPosition = parent ? parent->InverseTransformPoint(world) : world;
}

glm::quat Transform::GetRotation() const {
    glm::quat q = localRotation;
    for (GameObject* p = owner_.parent_; p; p = p->parent_) q = p->transform.localRotation * q;
    return q;
}

void Transform::SetRotation(const glm::quat& world) {
    Transform* parent = GetParent();
    localRotation = parent ? glm::inverse(parent->GetRotation()) * world : world;
}

// A per-axis product that ignores rotation. Under a parent scaled (2, 1, 1), a child turned 90
// degrees about Z still reports (2, 1, 1), although its own Y axis is the one stretched.
glm::vec3 Transform::GetLossyScale() const {
    glm::vec3 s = localScale;
    for (GameObject* p = owner_.parent_; p; p = p->parent_) s *= p->transform.localScale;
    return s;
}

glm::vec3 Transform::GetEulerAngles() const {
    return QuatToEuler(GetRotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}
glm::vec3 Transform::GetLocalEulerAngles() const {
    return QuatToEuler(localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation = EulerToQuat(degrees);
}
void Transform::Rotate(const glm::vec3& localEulerDegrees) {
    // Multiplying on the right turns about the object's own axes; on the left it would turn about
    // the parent's.
    localRotation = localRotation * EulerToQuat(localEulerDegrees);
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    glm::vec3 dir = worldTarget - GetPosition();
    // A target at the object's own position gives no direction to normalize, so the rotation stays
    // as it is.
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // An up vector almost parallel to the view direction can't fix the roll. With the default up,
    // looking straight up or down uses +Z instead.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = {0, 0, 1};
    SetRotation(glm::quatLookAtLH(dir, up));
}

glm::vec3 Transform::Forward() const {
    return GetRotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::Right() const {
    return GetRotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::Up() const {
    return GetRotation() * glm::vec3(0, 1, 0);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(GetLocalToWorldMatrix() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(GetWorldToLocalMatrix() * glm::vec4(world, 1.0f));
}
// Applies rotation only, so position and scale have no effect and the length is kept, unlike
// TransformPoint.
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const {
    return GetRotation() * local;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(GetRotation()) * world;
}

namespace {
// Gives write access to the list that owns the object. A root needs a scene for this, so the
// callers check scene_ first.
std::vector<std::unique_ptr<GameObject>>& SiblingList(GameObject& o) {
    if (o.GetParent())
        return const_cast<std::vector<std::unique_ptr<GameObject>>&>(o.GetParent()->Children());
    return const_cast<std::vector<std::unique_ptr<GameObject>>&>(o.GetScene()->Roots());
}
}  // namespace

int Transform::ChildCount() const {
    return static_cast<int>(owner_.children_.size());
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return &owner_.children_[index]->transform;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first child with a matching name is taken and there is no backtracking: with two
        // children named "a", "a/b" fails if only the second one holds "b".
        for (auto& child : at->owner_.children_)
            if (child->name == part) {
                next = &child->transform;
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path never leaves this transform and yields null, not the transform itself.
    return const_cast<Transform*>(at == this ? nullptr : at);
}

int Transform::GetSiblingIndex() const {
    if (!owner_.scene_) return 0;
    auto& list = SiblingList(owner_);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &owner_) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (!owner_.scene_) return;
    auto& list = SiblingList(owner_);
    int from = GetSiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == index) return;
    // The index is the final position because the object is taken out before it goes back in:
    // moving A to 2 in A, B, C, D gives B, C, A, D. Only the owning pointers move, so addresses of
    // objects stay valid.
    auto owned = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(owned));
}

void Transform::SetAsLastSibling() {
    if (!owner_.scene_) return;
    SetSiblingIndex(static_cast<int>(SiblingList(owner_).size()) - 1);
}

// An object counts as a child of itself, which is how SetParent also refuses to parent an object
// to itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const GameObject* o = &owner_; o; o = o->parent_)
        if (o == &ancestor.owner_) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject* newParent = parent ? &parent->owner_ : nullptr;
    if (newParent == owner_.parent_) return;
    if (newParent && newParent->transform.IsChildOf(*this)) return;  // would make a cycle
    // World values must be read before Detach clears the parent link they are computed from.
    glm::vec3 pos = GetPosition();
    glm::quat rot = GetRotation();
    glm::vec3 scale = GetLossyScale();

    World& world = owner_.world_;
    auto owned = world.Detach(owner_);
    if (newParent) {
        owned->parent_ = newParent;
        newParent->children_.push_back(std::move(owned));
        std::function<void(GameObject&)> setScene = [&](GameObject& o) {
            o.scene_ = newParent->scene_;
            for (auto& c : o.children_) setScene(*c);
        };
        // Every object stores its own scene pointer, so the whole subtree has to follow the new
        // parent's scene.
        setScene(owner_);
    } else {
        Scene* scene = owner_.scene_ ? owner_.scene_ : world.GetActiveScene();
        world.PlaceRoot(std::move(owned), *scene);
    }
    if (worldPositionStays) {
        Transform* p = GetParent();
        localPosition = p ? p->InverseTransformPoint(pos) : pos;
        localRotation = p ? glm::inverse(p->GetRotation()) * rot : rot;
        glm::vec3 ps = p ? p->GetLossyScale() : glm::vec3(1.0f);
        // Divides the parent's scale back out: a world scale of 3 under a parent scaled 2 becomes
        // 1.5. On an axis where the parent's scale is 0 the world value is kept, avoiding a
        // division by zero.
        localScale =
            glm::vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                      ps.z != 0 ? scale.z / ps.z : scale.z);
    }
    owner_.RefreshActiveInHierarchy();
}

}  // namespace engine
