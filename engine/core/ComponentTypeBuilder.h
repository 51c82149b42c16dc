/*
 * Turns member pointers and accessors into type-erased get and set functions stored in a
 * ComponentType. FieldTraits, chosen at compile time from the field's type, converts between that
 * type and a FieldScalar; the builder wraps the conversion in lambdas that cast the Component back
 * to T. RegisterComponent runs the description once and then publishes the type by name. The casts
 * are unchecked, so a FieldInfo or MethodInfo must be used with components of the type it was made
 * for.
 */
#pragma once
// Declares a component type's authored fields, once, by name and member:
//
//   void Voxel::DescribeFields(ComponentTypeBuilder<Voxel>& t) {
//       t.Field("color", &Voxel::color).Field("index", &Voxel::index);
//   }
//   ...
//   RegisterComponent<Voxel>();   // at start-up, before scene files load
//
// Template copies and the scene file loader both set fields through this.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/ComponentTypeOf.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

// Left undefined, so a field whose type has no specialisation below stops the build instead of
// being skipped.
template <typename M>
struct FieldTraits;

// Field types stored as they are in a FieldScalar.
template <typename M>
struct PlainFieldKind;
// A type listed here must also be an alternative of FieldScalar, or the get_if in FieldTraits
// would not compile.
template <> struct PlainFieldKind<bool> { static constexpr FieldKind value = FieldKind::Bool; };
template <> struct PlainFieldKind<std::string> { static constexpr FieldKind value = FieldKind::String; };
template <> struct PlainFieldKind<Vec2> { static constexpr FieldKind value = FieldKind::Vec2; };
template <> struct PlainFieldKind<Vec3> { static constexpr FieldKind value = FieldKind::Vec3; };
template <> struct PlainFieldKind<Vec3Int> { static constexpr FieldKind value = FieldKind::Vec3Int; };
template <> struct PlainFieldKind<Quat> { static constexpr FieldKind value = FieldKind::Quat; };
template <> struct PlainFieldKind<Color> { static constexpr FieldKind value = FieldKind::Color; };

// Covers the types listed above; for others the constraint fails and another specialisation has to
// match.
template <typename M>
    requires requires { PlainFieldKind<M>::value; }
struct FieldTraits<M> {
    static constexpr FieldKind kind = PlainFieldKind<M>::value;
    static std::string TargetType() { return {}; }
    static FieldScalar Get(const M& v, const SceneObject*) { return v; }
    static bool Set(M& m, const FieldScalar& s, SceneObject*, std::string& error) {
        // The stored alternative must be M itself; no conversion is tried, and on a mismatch the
        // field keeps its value.
        if (auto* p = std::get_if<M>(&s)) {
            m = *p;
            return true;
        }
        error = std::string("expected ") + FieldKindName(kind);
        return false;
    }
};

template <>
struct FieldTraits<int> {
    static constexpr FieldKind kind = FieldKind::Int;
    static std::string TargetType() { return {}; }
    static FieldScalar Get(const int& v, const SceneObject*) { return v; }
    static bool Set(int& m, const FieldScalar& s, SceneObject*, std::string& error) {
        // A float scalar is refused rather than truncated to an int.
        if (auto* p = std::get_if<int>(&s)) {
            m = *p;
            return true;
        }
        error = "expected an integer";
        return false;
    }
};

template <>
struct FieldTraits<float> {
    static constexpr FieldKind kind = FieldKind::Float;
    static std::string TargetType() { return {}; }
    static FieldScalar Get(const float& v, const SceneObject*) { return v; }
    static bool Set(float& m, const FieldScalar& s, SceneObject*, std::string& error) {
        if (auto* p = std::get_if<float>(&s)) {
            m = *p;
            return true;
        }
        if (auto* p = std::get_if<int>(&s)) {  // "1" is a fine float in a file
            m = static_cast<float>(*p);
            return true;
        }
        error = "expected a number";
        return false;
    }
};

// Enumerations travel as their integer value, so renumbering the enumerators changes what saved
// numbers mean.
template <typename E>
    requires std::is_enum_v<E>
struct FieldTraits<E> {
    static constexpr FieldKind kind = FieldKind::Enum;
    static std::string TargetType() { return {}; }
    static FieldScalar Get(const E& v, const SceneObject*) { return static_cast<int>(v); }
    static bool Set(E& m, const FieldScalar& s, SceneObject*, std::string& error) {
        if (auto* p = std::get_if<int>(&s)) {
            m = static_cast<E>(*p);
            return true;
        }
        error = "expected an enumeration value (integer)";
        return false;
    }
};

// Paths are relative to root in both directions. A true result may leave `out` null: the callers
// start it at null and take that as a cleared reference.
bool ResolveObjectPath(const ObjectPath& path, SceneObject* root, SceneObject*& out, std::string& error);
ObjectPath MakeObjectPath(const SceneObject* target, const SceneObject* root);

template <>
struct FieldTraits<Ref<SceneObject>> {
    static constexpr FieldKind kind = FieldKind::ObjectRef;
    static std::string TargetType() { return "SceneObject"; }
    static FieldScalar Get(const Ref<SceneObject>& v, const SceneObject* root) { return MakeObjectPath(v.Get(), root); }
    static bool Set(Ref<SceneObject>& m, const FieldScalar& s, SceneObject* root, std::string& error) {
        auto* p = std::get_if<ObjectPath>(&s);
        if (!p) {
            error = "expected an object reference";
            return false;
        }
        // Resolved into a local first, so a bad path leaves the reference untouched.
        SceneObject* target = nullptr;
        if (!ResolveObjectPath(*p, root, target, error)) return false;
        m = target;
        return true;
    }
};

// A component reference is stored as the path of its owner; which component is meant follows from
// the field's type, looked up again in Set.
template <typename C>
    requires std::is_base_of_v<Component, C>
struct FieldTraits<Ref<C>> {
    static constexpr FieldKind kind = FieldKind::ComponentRef;
    static std::string TargetType() { return C::kTypeName; }
    static FieldScalar Get(const Ref<C>& v, const SceneObject* root) {
        C* c = v.Get();
        return MakeObjectPath(c ? &c->Owner() : nullptr, root);
    }
    static bool Set(Ref<C>& m, const FieldScalar& s, SceneObject* root, std::string& error) {
        auto* p = std::get_if<ObjectPath>(&s);
        if (!p) {
            error = "expected a component reference";
            return false;
        }
        SceneObject* target = nullptr;
        if (!ResolveObjectPath(*p, root, target, error)) return false;
        // No object is a valid value here, whereas an object without a C is an error.
        if (!target) {
            m = nullptr;
            return true;
        }
        C* c = target->GetComponent<C>();
        if (!c) {
            error = std::string("object \"") + p->path + "\" has no " + C::kTypeName;
            return false;
        }
        m = c;
        return true;
    }
};

template <typename A>
    requires std::is_base_of_v<Asset, A>
struct FieldTraits<std::shared_ptr<A>> {
    static constexpr FieldKind kind = FieldKind::Asset;
    static std::string TargetType() { return A::kAssetTypeName; }
    // A null pointer and an empty path stand for each other, so an unset asset survives a copy
    // through Get and Set.
    static FieldScalar Get(const std::shared_ptr<A>& v, const SceneObject*) {
        return AssetPath{v ? v->ResourcePath() : std::string{}};
    }
    static bool Set(std::shared_ptr<A>& m, const FieldScalar& s, SceneObject*, std::string& error) {
        auto* p = std::get_if<AssetPath>(&s);
        if (!p) {
            error = "expected an asset path";
            return false;
        }
        if (p->path.empty()) {
            m.reset();
            return true;
        }
        // The loader returns a plain Asset pointer. The cast yields null both when loading failed
        // and when the asset is of another type, so one check covers the two.
        m = std::dynamic_pointer_cast<A>(Asset::LoadByPath(typeid(A), p->path));
        if (!m) {
            error = std::string("asset \"") + p->path + "\" could not be loaded as " + A::kAssetTypeName;
            return false;
        }
        return true;
    }
};

// Carries just the item kind and the marker that Field looks for; items are converted by
// FieldTraits<T>. With no Get, Set or TargetType here, a list of lists does not compile.
template <typename T>
struct FieldTraits<std::vector<T>> {
    using Item = FieldTraits<T>;
    static constexpr FieldKind kind = Item::kind;
    static constexpr bool isList = true;
};

template <typename T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentType& type) : _type(type) {}

    template <typename M>
    ComponentTypeBuilder& Field(const char* name, M T::*member) {
        FieldInfo f;
        f.name = name;
        if constexpr (requires { FieldTraits<M>::isList; }) {
            using Item = typename M::value_type;
            using Tr = FieldTraits<Item>;
            f.kind = Tr::kind;
            f.isList = true;
            f.targetType = Tr::TargetType();
            // The lambdas hold the member pointer by value and no reference to the builder, so
            // they can outlive it.
            f.get = [member](const Component& c, const SceneObject* root) {
                std::vector<FieldScalar> items;
                for (const Item& it : static_cast<const T&>(c).*member) items.push_back(Tr::Get(it, root));
                return FieldValue::List(std::move(items));
            };
            f.set = [member](Component& c, const FieldValue& v, SceneObject* root, std::string& error) {
                if (!v.isList) {
                    error = "expected a list";
                    return false;
                }
                // Items are gathered in a fresh list and moved in at the end: if the third of five
                // fails, the field still holds its former list.
                M out;
                out.reserve(v.list.size());
                for (const FieldScalar& s : v.list) {
                    Item item{};
                    if (!Tr::Set(item, s, root, error)) return false;
                    out.push_back(std::move(item));
                }
                static_cast<T&>(c).*member = std::move(out);
                return true;
            };
        } else {
            using Tr = FieldTraits<M>;
            f.kind = Tr::kind;
            f.targetType = Tr::TargetType();
            f.get = [member](const Component& c, const SceneObject* root) {
                return FieldValue{Tr::Get(static_cast<const T&>(c).*member, root)};
            };
            f.set = [member](Component& c, const FieldValue& v, SceneObject* root, std::string& error) {
                if (v.isList) {
                    error = "expected a single value, not a list";
                    return false;
                }
                return Tr::Set(static_cast<T&>(c).*member, v.scalar, root, error);
            };
        }
        _type.AddField(std::move(f));
        return *this;
    }

    // A field whose value goes through accessors (e.g. a collider's size,
    // which must reach the physics world when it changes).
    template <typename V>
    ComponentTypeBuilder& Property(const char* name, V (T::*getter)() const, void (T::*setter)(V)) {
        using M = std::remove_cvref_t<V>;
        using Tr = FieldTraits<M>;
        // M drops const and reference, so accessors using `const Vec3&` still find the traits of
        // Vec3. V is deduced from both accessors, which must therefore agree on the exact type.
        FieldInfo f;
        f.name = name;
        f.kind = Tr::kind;
        f.targetType = Tr::TargetType();
        f.get = [getter](const Component& c, const SceneObject* root) {
            return FieldValue{Tr::Get((static_cast<const T&>(c).*getter)(), root)};
        };
        f.set = [setter](Component& c, const FieldValue& v, SceneObject* root, std::string& error) {
            // Converted into a local, so the setter and its side effects run only for an accepted
            // value.
            M m{};
            // For a list the short circuit skips Tr::Set, which would have filled in `error`,
            // hence the separate message.
            if (v.isList || !Tr::Set(m, v.scalar, root, error)) {
                if (v.isList) error = "expected a single value, not a list";
                return false;
            }
            (static_cast<T&>(c).*setter)(m);
            return true;
        };
        _type.AddField(std::move(f));
        return *this;
    }

    // A handler that scene files may bind by name.
    ComponentTypeBuilder& Method(const char* name, void (T::*method)()) {
        // AddMethod appends, so of two methods with one name FindMethod returns the first.
        _type.AddMethod({name, [method](Component& c) { (static_cast<T&>(c).*method)(); }});
        return *this;
    }

private:
    ComponentType& _type;
};

// Makes T known to scene files by its kTypeName, with the fields its
// optional static DescribeFields(ComponentTypeBuilder<T>&) declares.
template <typename T>
ComponentType& RegisterComponent() {
    ComponentType& type = ComponentTypeOf<T>();
    // Calling this again for the same T returns the type unchanged; running the description twice
    // would append its methods again.
    if (!type.Described()) {
        // A T without a matching DescribeFields is still published, with no fields added here.
        if constexpr (requires(ComponentTypeBuilder<T>& b) { T::DescribeFields(b); }) {
            ComponentTypeBuilder<T> b(type);
            T::DescribeFields(b);
        }
        type.SetDescribed();
        // Published last, so a lookup by name finds a type whose fields are already in place.
        ComponentRegistry::Global().Publish(type);
    }
    return type;
}

}  // namespace engine
