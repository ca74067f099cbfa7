#include "engine/reflect/TemplateRequest.h"

#include "engine/core/Object.h"
#include "engine/reflect/SceneLoader.h"

namespace engine {

TemplateRequest::TemplateRequest(std::string_view path)
    : path_(path), read_(ResourceLoader::Current().LoadAsync(path)) {}

Object* TemplateRequest::Result() {
    if (!Done() || path_.empty()) return nullptr;
    if (!asked_) {
        asked_ = true;
        // The read found the file and left it in the loader's cache, so building does not touch the disk again.
        if (read_.Result()) built_ = SceneLoader::Current().Template(path_);
    }
    return built_.Get();
}

}  // namespace engine
