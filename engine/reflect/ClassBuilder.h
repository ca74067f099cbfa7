#pragma once

#include <any>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/reflect/FieldCloner.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/FieldInfo.h"
#include "engine/reflect/FieldTable.h"

namespace engine {

// What a class's `Describe` is handed: it declares each authored field once, with the name authored data uses,
// and that one declaration serves creating by class name, filling, overwriting and listing:
//
//     static void Describe(engine::ClassBuilder<Farm>& c) {
//         c.Field("speed", &Farm::speed).Field("seed", &Farm::seed);
//         c.Constant("NameShort", std::string("farm"));
//         c.Annotate(ComponentUpdate{UpdateEvent::PerSecond});
//     }
//
// Declare only the class's own fields; its registered parents declare theirs. A member function
// `void OnAfterDeserialize()` is found on its own and runs once a load has filled the object.
namespace detail {
// Whether a member can really be assigned: a list says it can even when its elements cannot.
template <class M>
struct CopyAssignable : std::is_copy_assignable<M> {};
template <class E, class A>
struct CopyAssignable<std::vector<E, A>> : CopyAssignable<E> {};
template <class E, class D>
struct CopyAssignable<std::unique_ptr<E, D>> : std::false_type {};

// A deep copy of one member: what it points to is copied through the cloner, the rest as it is.
template <class M>
struct DeepCopy {
    static void Copy(M& to, const M& from, FieldCloner&) {
        if constexpr (std::is_copy_assignable_v<M>) to = from;
    }
};
template <class B>
struct DeepCopy<std::shared_ptr<B>> {
    static void Copy(std::shared_ptr<B>& to, const std::shared_ptr<B>& from, FieldCloner& cloner) {
        if (!from) {
            to.reset();
            return;
        }
        if constexpr (std::is_polymorphic_v<B>)
            to = std::static_pointer_cast<B>(
                cloner.Shared(dynamic_cast<const void*>(from.get()), typeid(*from), typeid(B)));
        else
            to = std::static_pointer_cast<B>(cloner.Shared(from.get(), typeid(B), typeid(B)));
    }
};
template <class B, class D>
struct DeepCopy<std::unique_ptr<B, D>> {
    static void Copy(std::unique_ptr<B, D>& to, const std::unique_ptr<B, D>& from, FieldCloner& cloner) {
        to.reset();
        if (!from) return;
        if constexpr (std::is_polymorphic_v<B>)
            to.reset(static_cast<B*>(cloner.Owned(dynamic_cast<const void*>(from.get()), typeid(*from), typeid(B))));
        else
            to.reset(static_cast<B*>(cloner.Owned(from.get(), typeid(B), typeid(B))));
    }
};
template <class E, class A>
struct DeepCopy<std::vector<E, A>> {
    static void Copy(std::vector<E, A>& to, const std::vector<E, A>& from, FieldCloner& cloner) {
        if constexpr (std::is_same_v<E, bool>) {
            to = from;
        } else {
            to.clear();
            to.resize(from.size());
            for (size_t i = 0; i < from.size(); ++i)
                DeepCopy<E>::Copy(to[i], from[i], cloner);
        }
    }
};
template <class R>
requires(std::is_class_v<R>&& Describable<R>) struct DeepCopy<R> {
    static void Copy(R& to, const R& from, FieldCloner& cloner) {
        if constexpr (std::is_copy_assignable_v<R>) to = from;
        for (const auto& field : TableOf<R>().Fields())
            field->CloneValue(&to, &from, cloner);
    }
};
}  // namespace detail

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(FieldTable& table) : table_(table) {}

    template <class M, class Owner>
    ClassBuilder& Field(std::string name, M Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>, "the field must be a member of the class or of a base");
        table_.Add(std::make_unique<Member<M>>(std::move(name), static_cast<M T::*>(member)));
        return *this;
    }

    // A member function content may call by name (a button's binding, an animation event): it takes nothing, or
    // one bool, whole number, number, text, or pointer to an object or a component, and returns nothing that
    // matters.
    //
    //     c.Operation("Count", &Counter::Count).Operation("Add", &Counter::Add);
    template <class R, class Owner>
    ClassBuilder& Operation(std::string name, R (Owner::*method)()) {
        static_assert(std::is_base_of_v<Owner, T>, "the operation must be a member of the class or of a base");
        OperationInfo op;
        op.name = std::move(name);
        op.call = [method](void* owner, const OperationArgument&) { (static_cast<T*>(owner)->*method)(); };
        table_.AddOperation(std::move(op));
        return *this;
    }
    template <class R, class Owner, class A>
    ClassBuilder& Operation(std::string name, R (Owner::*method)(A)) {
        static_assert(std::is_base_of_v<Owner, T>, "the operation must be a member of the class or of a base");
        using P = detail::OperationParameter<std::remove_cvref_t<A>>;
        OperationInfo op;
        op.name = std::move(name);
        op.argument = P::kind;
        if constexpr (P::kind == ArgumentKind::Reference) op.accepts = &P::Accepts;
        op.call = [method](void* owner, const OperationArgument& a) { (static_cast<T*>(owner)->*method)(P::From(a)); };
        table_.AddOperation(std::move(op));
        return *this;
    }

    // A named constant that code reads by name from the class (and from classes below it).
    template <class V>
    ClassBuilder& Constant(std::string name, V value) {
        table_.AddConstant(std::move(name), std::any(std::move(value)));
        return *this;
    }
    ClassBuilder& Constant(std::string name, const char* value) {
        return Constant(std::move(name), std::string(value));
    }

    // Any value attached to the class, found again by its type.
    template <class A>
    ClassBuilder& Annotate(A annotation) {
        table_.AddAnnotation(std::any(std::move(annotation)));
        return *this;
    }

    // Classes that C++ could create but that authored data must not name on their own.
    ClassBuilder& Abstract() {
        table_.SetAbstract(true);
        return *this;
    }
    // A class that only exists to be specialised; listings of concrete classes leave it out.
    ClassBuilder& Generic() {
        table_.SetGeneric(true);
        return *this;
    }

private:
    template <class M>
    class Member final : public FieldInfo {
    public:
        Member(std::string name, M T::*member)
            : FieldInfo(std::move(name), FieldCodec<M>::Kind, typeid(M)), member_(member) {}
        bool Read(void* owner, const DataValue& value, FillContext& context) const override {
            return FieldCodec<M>::Read(static_cast<T*>(owner)->*member_, value, context);
        }
        void* Address(void* owner) const override { return &(static_cast<T*>(owner)->*member_); }
        bool Write(const void* owner, const DataValue* authored, WriteContext& context, JsonValue& out) const override {
            if constexpr (requires(const M& m) { FieldCodec<M>::Write(m, authored, context); }) {
                out = FieldCodec<M>::Write(static_cast<const T*>(owner)->*member_, authored, context);
                return true;
            } else {
                return false;
            }
        }
        bool CopyValue(void* to, const void* from) const override {
            if constexpr (detail::CopyAssignable<M>::value) {
                static_cast<T*>(to)->*member_ = static_cast<const T*>(from)->*member_;
                return true;
            } else {
                return false;
            }
        }
        void CloneValue(void* to, const void* from, FieldCloner& cloner) const override {
            detail::DeepCopy<M>::Copy(static_cast<T*>(to)->*member_, static_cast<const T*>(from)->*member_, cloner);
        }

    private:
        M T::*member_;
    };

    FieldTable& table_;
};

template <class T>
const FieldTable& TableOf() {
    static const FieldTable table = [] {
        FieldTable built;
        built.SetAbstract(std::is_abstract_v<T>);
        ClassBuilder<T> builder(built);
        if constexpr (Describable<T>) T::Describe(builder);
        if constexpr (requires(T & t) { t.OnAfterDeserialize(); })
            built.SetAfterLoad([](void* object) { static_cast<T*>(object)->OnAfterDeserialize(); });
        return built;
    }();
    return table;
}

}  // namespace engine
