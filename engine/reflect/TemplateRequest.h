#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/io/ResourceLoader.h"

namespace engine {

class Object;

// A template object loaded without stalling a frame: its file is read on the loader's background thread, and
// the object is built on the main thread when the result is first asked for after the read finished. A path with
// nothing behind it is an answer (no object), not an error. A routine waits with
// `co_await Wait::Until([&] { return request.Done(); })`.
class TemplateRequest {
public:
    TemplateRequest() = default;
    explicit TemplateRequest(std::string_view path);

    const std::string& Path() const { return path_; }
    // True once the read has finished, whatever it found; an empty request is done.
    bool Done() const { return read_.Done(); }
    // The inactive template, or none while pending and when nothing was loaded. Main thread only.
    Object* Result();

private:
    std::string path_;
    ResourceLoader::Request read_;
    Ref<Object> built_;
    bool asked_ = false;
};

}  // namespace engine
