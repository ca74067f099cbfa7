#include "visuals/Materials.h"

#include "engine/reflect/ClassRegistry.h"
#include "engine/render/MaterialLibrary.h"

REGISTER_CLASS(Materials, engine::Behaviour)

void Materials::Describe(engine::ClassBuilder<Materials>& c) {
    c.Field("table", &Materials::table);
}

void Materials::Awake() {
    instance_ = this;
}

void Materials::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

std::shared_ptr<engine::Material> Materials::Get(MaterialType type) {
    const Materials* materials = instance();
    const auto index = static_cast<size_t>(type);
    if (!materials || type == MaterialType::Noone || index >= materials->table.size()) return nullptr;
    const std::string& name = materials->table[index];
    return name.empty() ? nullptr : engine::MaterialLibrary::Main().Find(name);
}

std::shared_ptr<engine::Material> Materials::Swap(const std::shared_ptr<engine::Material>& material,
                                                  std::string_view variant) {
    if (!material) return nullptr;
    return engine::MaterialLibrary::Main().Swap(material, variant);
}
