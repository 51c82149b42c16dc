/*
 * Keeps a tree of scene objects in which parents own children, and derives world poses and
 * hierarchy-wide active state from local values. Local setters mark the subtree dirty, and the
 * world matrix, rotation and scale are rebuilt on the next read, parents first. Activity is pushed
 * down at once instead: flags are updated over the subtree, then the engine is told about the
 * objects that changed. Reparenting joins both paths, moving ownership between a parent's list and
 * the engine's root list before refreshing pose and activity.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

SceneObject::SceneObject(Engine& engine, std::string name) : _engine(&engine), _name(std::move(name)) {}

// The explicit clears matter because members would otherwise be destroyed in reverse declaration
// order, components before children.
SceneObject::~SceneObject() {
    // Children first, then components, so no component outlives its object.
    _children.clear();
    _components.clear();
}

void SceneObject::SetChildrenActive(bool active) {
    // Indexing with a fresh size() on each pass keeps the loop valid if a child is appended while
    // SetActive notifies the engine.
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->SetActive(active);
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    std::vector<SceneObject*> changed;
    // Under an inactive parent this finds nothing changed: the new _activeSelf is stored, but no
    // notification goes out until the parent becomes active.
    RecomputeActive(_parent ? _parent->_activeInHierarchy : true, changed);
    // Notifications wait until the whole subtree has its new flags, so none is sent with the
    // hierarchy half updated.
    for (SceneObject* o : changed) _engine->ActivationChanged(*o, o->_activeInHierarchy);
}

void SceneObject::RecomputeActive(bool parentActive, std::vector<SceneObject*>& changed) {
    const bool now = parentActive && _activeSelf;
    // Descendants depend on this object only through this value, so if it is unchanged the subtree
    // can be skipped.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    changed.push_back(this);
    for (auto& c : _children) c->RecomputeActive(now, changed);
}

int SceneObject::SiblingIndex() const {
    const auto& list = _parent ? _parent->_children : _engine->Roots();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

// Walks one name at a time: "Canvas/Win" looks for "Canvas" here, then "Win" below it. Empty parts
// are skipped, so "A//B" equals "A/B" and an empty path returns this object. Among children of the
// same name the first live one is taken, with no return to the others if the rest of the path
// fails there.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const SceneObject* next = nullptr;
        for (const auto& c : cur->_children)
            if (!c->_dead && c->_name == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<SceneObject*>(cur);
}

bool SceneObject::IsDescendantOf(const SceneObject& other) const {
    for (const SceneObject* p = _parent; p; p = p->_parent)
        if (p == &other) return true;
    return false;
}

bool SceneObject::PathFrom(const SceneObject& root, std::string& out) const {
    if (this == &root) {
        out.clear();
        return true;
    }
    std::vector<const SceneObject*> chain;
    const SceneObject* p = this;
    while (p && p != &root) {
        chain.push_back(p);
        p = p->_parent;
    }
    // The walk passed the top without meeting root; `out` keeps its former content.
    if (!p) return false;
    out.clear();
    // The chain was gathered from the bottom up, so it is read backwards: [Title, Win] becomes
    // "Win/Title".
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += (*it)->_name;
    }
    return true;
}

void SceneObject::MarkTransformDirty() {
    if (_worldDirty) return;  // a dirty object's descendants are dirty too
    _worldDirty = true;
    // Counts changes from clean to dirty, so two moves without a world read between them raise the
    // version once.
    ++_transformVersion;
    for (auto& c : _children) c->MarkTransformDirty();
}

void SceneObject::UpdateWorld() const {
    if (!_worldDirty) return;
    if (_parent) {
        // Cleaning the parent first keeps the rule MarkTransformDirty relies on: a clean object
        // has no dirty ancestor.
        _parent->UpdateWorld();
        _world = _parent->_world * Mat4::TRS(_localPosition, _localRotation, _localScale);
        _worldRotation = _parent->_worldRotation * _localRotation;
        _worldScale = Scale(_parent->_worldScale, _localScale);
    } else {
        _world = Mat4::TRS(_localPosition, _localRotation, _localScale);
        _worldRotation = _localRotation;
        _worldScale = _localScale;
    }
    _worldDirty = false;
}

void SceneObject::SetLocalPosition(const Vec3& p) {
    _localPosition = p;
    ++_localPoseVersion;
    MarkTransformDirty();
}
void SceneObject::SetLocalRotation(const Quat& r) {
    _localRotation = r.Normalized();
    ++_localPoseVersion;
    MarkTransformDirty();
}
void SceneObject::SetLocalScale(const Vec3& s) {
    _localScale = s;
    ++_localPoseVersion;
    MarkTransformDirty();
}
void SceneObject::SetLocalPose(const Vec3& p, const Quat& r, const Vec3& s) {
    _localPosition = p;
    _localRotation = r;
    _localScale = s;
    ++_localPoseVersion;
    MarkTransformDirty();
}

Vec3 SceneObject::Position() const {
    UpdateWorld();
    return {_world.m[3][0], _world.m[3][1], _world.m[3][2]};
}
Quat SceneObject::Rotation() const {
    UpdateWorld();
    return _worldRotation;
}
Vec3 SceneObject::LossyScale() const {
    UpdateWorld();
    return _worldScale;
}
const Mat4& SceneObject::LocalToWorld() const {
    UpdateWorld();
    return _world;
}

static Vec3 SafeDivide(const Vec3& a, const Vec3& b) {
    // An axis with scale near zero has no inverse; it yields 0 rather than infinity.
    auto d = [](float x, float y) { return std::abs(y) > 1e-12f ? x / y : 0.0f; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}

Vec3 SceneObject::InverseTransformPoint(const Vec3& world) const {
    UpdateWorld();
    // Undoes translation, rotation and scale in that order. With an unrotated object at x = 10 and
    // scale 2, world x = 14 gives (14 - 10) / 2 = 2.
    return SafeDivide(_worldRotation.Inverse() * (world - Position()), _worldScale);
}

void SceneObject::SetPosition(const Vec3& p) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}
void SceneObject::SetRotation(const Quat& r) {
    SetLocalRotation(_parent ? _parent->Rotation().Inverse() * r : r);
}

void SceneObject::Rotate(const Vec3& axis, float degrees) {
    // Multiplying on the right applies the turn in the object's own frame; on the left it would
    // turn about the parent's axes.
    SetLocalRotation(_localRotation * Quat::AngleAxis(degrees, axis));
}

void SceneObject::SetParent(SceneObject* parent, ParentMode mode) {
    if (parent == _parent) return;
    if (parent && (parent == this || parent->IsDescendantOf(*this))) {
        Log::Error("Cannot make \"{0}\" a child of its own descendant \"{1}\"", _name, parent->_name);
        return;
    }
    // World pose and scene id are read through the old parent chain, so they must be taken before
    // the links change.
    const Vec3 worldPos = Position();
    const Quat worldRot = Rotation();
    const Vec3 worldScale = LossyScale();
    const int scene = SceneId();

    std::unique_ptr<SceneObject> self;
    if (_parent) {
        auto& siblings = _parent->_children;
        auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
        // Ownership is moved out before the erase, which would otherwise destroy this object.
        self = std::move(*it);
        siblings.erase(it);
    } else {
        self = _engine->ReleaseRoot(*this);
    }
    _parent = parent;
    if (parent) {
        parent->_children.push_back(std::move(self));
    } else {
        _sceneId = scene;
        _engine->AdoptRoot(std::move(self));
        // Set again so the id of the former root's scene holds whatever AdoptRoot assigned.
        _sceneId = scene;
    }

    if (mode == ParentMode::KeepWorldPose) {
        if (parent) {
            const Quat pr = parent->Rotation();
            // Same arithmetic as InverseTransformPoint. On an axis where the new parent's scale is
            // zero the local value becomes 0, so the world pose cannot be kept there.
            _localPosition = SafeDivide(pr.Inverse() * (worldPos - parent->Position()), parent->LossyScale());
            _localRotation = (pr.Inverse() * worldRot).Normalized();
            _localScale = SafeDivide(worldScale, parent->LossyScale());
        } else {
            _localPosition = worldPos;
            _localRotation = worldRot;
            _localScale = worldScale;
        }
    }
    ++_localPoseVersion;
    _worldDirty = false;  // force the whole subtree dirty
    MarkTransformDirty();

    std::vector<SceneObject*> changed;
    RecomputeActive(parent ? parent->_activeInHierarchy : true, changed);
    for (SceneObject* o : changed) _engine->ActivationChanged(*o, o->_activeInHierarchy);
}

Component& SceneObject::AddComponent(const ComponentType& type) {
    std::unique_ptr<Component> c = type.Create();
    Component& ref = *c;
    AttachComponent(std::move(c), type, true);
    return ref;
}

void SceneObject::AttachComponent(std::unique_ptr<Component> c, const ComponentType& type, bool runHooks) {
    Component& ref = *c;
    ref._owner = this;
    ref._type = &type;
    // A component added to an object already awaiting destruction shares its fate.
    ref._destroyPending = _destroyPending;
    _components.push_back(std::move(c));
    _engine->RegisterComponent(ref);
    // Hooks come last, when owner, type and registration are in place.
    if (runHooks) _engine->RunCreateHooks(ref);
}

void SceneObject::Destroy() { _engine->Destroy(*this); }

void SceneObject::SurviveSceneLoads() {
    if (_parent) SetParent(nullptr);
    // Must follow SetParent, which writes the old scene's id into _sceneId. Descendants follow
    // along, since SceneId reads the root's value.
    _sceneId = Engine::kPersistentScene;
}

int SceneObject::SceneId() const {
    const SceneObject* r = this;
    while (r->_parent) r = r->_parent;
    return r->_sceneId;
}

}  // namespace engine
