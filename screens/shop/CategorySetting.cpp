/*
 * Registers the tabs' common base and its two authored fields, icon and title.
 */
#include "screens/shop/CategorySetting.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_ROOT_CLASS(CategorySetting)

void CategorySetting::Describe(engine::ClassBuilder<CategorySetting>& c) {
    c.Field("Icon", &CategorySetting::Icon).Field("Label", &CategorySetting::Label);
}
