#pragma once
// A scene object: a node of the scene hierarchy with a transform, an ordered
// list of children and its components. It owns both; everything else holds
// a Ref. Create objects through Engine::CreateObject or a template copy.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentTypeOf.h"
#include "engine/core/Mat4.h"
#include "engine/core/Object.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

namespace engine {

class Engine;
class ObjectTemplate;
struct TemplateCopier;

enum class ParentMode { KeepWorldPose, KeepLocalPose };

class SceneObject final : public Object {
public:
    ~SceneObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    // Shows or hides every child (a panel whose contents appear after it).
    void SetChildrenActive(bool active);

    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    // Hierarchy.
    SceneObject* Parent() const { return _parent; }
    void SetParent(SceneObject* parent, ParentMode mode = ParentMode::KeepWorldPose);
    int ChildCount() const { return static_cast<int>(_children.size()); }
    SceneObject& Child(int i) const { return *_children[static_cast<size_t>(i)]; }
    int SiblingIndex() const;
    // A direct child by name, or a descendant by path ("Canvas/Win").
    SceneObject* Find(std::string_view path) const;
    bool IsDescendantOf(const SceneObject& other) const;
    // Path from `root` ("" for root itself); empty optional-like "" with ok=false when outside.
    bool PathFrom(const SceneObject& root, std::string& out) const;

    // Transform. Local values are relative to the parent; world values
    // include every parent. Scale composes per axis (no shear).
    const Vec3& LocalPosition() const { return _localPosition; }
    const Quat& LocalRotation() const { return _localRotation; }
    const Vec3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& r);
    void SetLocalScale(const Vec3& s);
    void SetLocalPose(const Vec3& p, const Quat& r, const Vec3& s);
    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 LossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& r);
    const Mat4& LocalToWorld() const;
    Vec3 TransformPoint(const Vec3& local) const { return LocalToWorld().MultiplyPoint(local); }
    Vec3 InverseTransformPoint(const Vec3& world) const;
    // Rotates about the object's own axis (local space).
    void Rotate(const Vec3& axis, float degrees);
    // Bumped whenever the world pose may have changed since it was last read.
    uint32_t TransformVersion() const { return _transformVersion; }
    // Bumped when the local pose or the parent changes (not when a parent moves).
    uint32_t LocalPoseVersion() const { return _localPoseVersion; }

    // Components.
    template <typename T>
    T& AddComponent() {
        auto c = std::make_unique<T>();
        T& ref = *c;
        AttachComponent(std::move(c), ComponentTypeOf<T>(), true);
        return ref;
    }
    Component& AddComponent(const ComponentType& type);
    // An exact type match needs no cast search; final classes need nothing else.
    template <typename T>
    static constexpr bool kExactTypeKnown =
        std::is_base_of_v<Component, T> && !std::is_abstract_v<T> && requires { T::kTypeName; };

    template <typename T>
    T* GetComponent() const {
        if constexpr (kExactTypeKnown<T>) {
            const ComponentType* exact = &ComponentTypeOf<T>();
            for (const auto& c : _components)
                if (c->_type == exact && !c->_dead) return static_cast<T*>(c.get());
        }
        if constexpr (!(kExactTypeKnown<T> && std::is_final_v<T>))
            for (const auto& c : _components)
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_dead) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : _components) {
            if (c->_dead) continue;
            if constexpr (kExactTypeKnown<T> && std::is_final_v<T>) {
                if (c->_type == &ComponentTypeOf<T>()) out.push_back(static_cast<T*>(c.get()));
            } else if (auto* t = dynamic_cast<T*>(c.get())) {
                out.push_back(t);
            }
        }
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& ch : _children)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Removal at the end of the frame, with everything under it.
    void Destroy();
    bool IsDestroyPending() const { return _destroyPending; }
    // Root objects marked so stay when scenes are replaced.
    void SurviveSceneLoads();
    int SceneId() const;
    // The template this object is the root of a copy of, if any.
    const std::shared_ptr<const ObjectTemplate>& SourceTemplate() const { return _sourceTemplate; }

private:
    friend class Engine;
    friend class ObjectTemplate;
    friend struct TemplateCopier;
    SceneObject(Engine& engine, std::string name);

    void AttachComponent(std::unique_ptr<Component> c, const ComponentType& type, bool runHooks);
    void RecomputeActive(bool parentActive, std::vector<SceneObject*>& changed);
    void MarkTransformDirty();
    void UpdateWorld() const;

    Engine* _engine;
    std::string _name;
    SceneObject* _parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;

    Vec3 _localPosition;
    Quat _localRotation;
    Vec3 _localScale{1, 1, 1};
    mutable Mat4 _world;
    mutable Quat _worldRotation;
    mutable Vec3 _worldScale{1, 1, 1};
    mutable bool _worldDirty = true;
    uint32_t _transformVersion = 0;
    uint32_t _localPoseVersion = 0;

    std::shared_ptr<const ObjectTemplate> _sourceTemplate;
    int _layer = 0;
    int _sceneId = 0;  // meaningful on roots
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyPending = false;
    bool _dead = false;
};

}  // namespace engine
