#pragma once
// Placement of a scene object: local position, rotation and scale relative to
// the parent. World values are computed on demand from the parent chain.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

namespace engine {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    GameObject& gameObject() const { return owner_; }

    // World placement.
    glm::vec3 GetPosition() const;
    void SetPosition(const glm::vec3& world);
    glm::quat GetRotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 GetLossyScale() const;
    // Euler angles in degrees, applied in the order Z, X, Y.
    glm::vec3 GetEulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 GetLocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    void Translate(const glm::vec3& worldOffset) { SetPosition(GetPosition() + worldOffset); }
    void Rotate(const glm::vec3& localEulerDegrees);
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

    glm::vec3 Forward() const;  // +Z
    glm::vec3 Right() const;    // +X
    glm::vec3 Up() const;       // +Y

    glm::mat4 GetLocalMatrix() const;
    glm::mat4 GetLocalToWorldMatrix() const;
    glm::mat4 GetWorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

    // Hierarchy. Children are kept in sibling order (first is drawn/updated first).
    Transform* GetParent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform* GetChild(int index) const;
    Transform* Find(std::string_view childName) const;  // direct children, or "a/b" paths
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;

  private:
    GameObject& owner_;
};

// Euler helpers shared by the transform and game code (degrees, Z then X then Y).
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& rotation);

}  // namespace engine
