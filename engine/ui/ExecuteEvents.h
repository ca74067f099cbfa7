#pragma once

#include <exception>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

// Delivering one pointer event: to every enabled component of one object that implements the handler, in
// component order; or up the parents to the first object that has such a component. A handler that destroys its
// own object (or another) ends that delivery quietly; a handler that throws is an error line and the rest run.
class ExecuteEvents {
public:
    template <class H>
    using Handler = void (H::*)(PointerEventData&);

    template <class H>
    static bool CanHandle(const Object& object) {
        for (Behaviour* b : object.Components()) {
            if (dynamic_cast<H*>(b) && b->IsActiveAndEnabled()) return true;
        }
        return false;
    }

    // Whether any component took it.
    template <class H>
    static bool Execute(Object* target, PointerEventData& data, Handler<H> handler) {
        if (!target || !target->ActiveInHierarchy() || target->IsDestroying()) return false;
        std::vector<Ref<Behaviour>>& found = Scratch();
        const size_t start = found.size();
        for (Behaviour* b : target->Components()) {
            if (dynamic_cast<H*>(b) && b->IsActiveAndEnabled()) found.emplace_back(b);
        }
        const size_t end = found.size();
        const Ref<Object> keep(target);
        bool any = false;
        for (size_t i = start; i < end; ++i) {
            if (!keep.Get() || keep->IsDestroying()) break;
            Behaviour* b = found[i].Get();
            if (!b || !b->IsActiveAndEnabled()) continue;
            any = true;
            try {
                (dynamic_cast<H*>(b)->*handler)(data);
            } catch (const std::exception& e) {
                Log::Error(std::string("pointer event failed: ") + e.what(), b);
            } catch (...) {
                Log::Error("pointer event failed: unknown exception", b);
            }
        }
        found.resize(start);
        return any;
    }

    // The first object from `root` up that takes the event; none when nothing did.
    template <class H>
    static Object* ExecuteHierarchy(Object* root, PointerEventData& data, Handler<H> handler) {
        Object* handler_object = GetEventHandler<H>(root);
        if (!handler_object) return nullptr;
        const Ref<Object> keep(handler_object);
        Execute<H>(handler_object, data, handler);
        return keep.Get();
    }

    // The first object from `root` up with an enabled component implementing the handler.
    template <class H>
    static Object* GetEventHandler(Object* root) {
        for (Object* o = root; o; o = o->Parent()) {
            if (CanHandle<H>(*o)) return o;
        }
        return nullptr;
    }

private:
    // Shared by nested deliveries: each keeps its own stretch at the end and gives it back.
    static std::vector<Ref<Behaviour>>& Scratch() {
        static std::vector<Ref<Behaviour>> scratch;
        return scratch;
    }
};

}  // namespace engine
