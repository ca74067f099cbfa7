#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/render/MaterialLibrary.h"
#include "visuals/Materials.h"

namespace {

class MaterialsTest : public ::testing::Test {
protected:
    MaterialsTest() {
        library.Add(ui);
        library.Add(gray);
        library.AddVariant(ui, "grayscale", gray);
    }
    ~MaterialsTest() override { library.Clear(); }

    engine::Runtime runtime;
    engine::MaterialLibrary& library = engine::MaterialLibrary::Main();
    std::shared_ptr<engine::Material> ui = std::make_shared<engine::Material>("ui");
    std::shared_ptr<engine::Material> gray = std::make_shared<engine::Material>("ui_gray");
};

TEST_F(MaterialsTest, KindsAreLookedUpInTheTableAndWithoutATableEveryKindIsNone) {
    EXPECT_EQ(Materials::Get(MaterialType::UINormal), nullptr);
    auto* materials = engine::Object::Create("Materials")->AddComponent<Materials>();
    materials->table = {"", "ui_gray", "", "", "", "", "ui"};
    EXPECT_EQ(Materials::Get(MaterialType::UINormal), ui);
    EXPECT_EQ(Materials::Get(MaterialType::Grayscale), gray);
    EXPECT_EQ(Materials::Get(MaterialType::Noone), nullptr);
    EXPECT_EQ(Materials::Get(MaterialType::Additive), nullptr) << "an empty name";
    EXPECT_EQ(Materials::Get(MaterialType::UIPostMasked), nullptr) << "past the table";
    engine::DestroyNow(&materials->Owner());
    EXPECT_EQ(Materials::instance(), nullptr);
}

TEST_F(MaterialsTest, ASwapGivesTheVariantOfTheMaterialsSetOrTheMaterialItself) {
    EXPECT_EQ(Materials::Swap(ui, "grayscale"), gray);
    EXPECT_EQ(Materials::Swap(gray, "normal"), ui);
    EXPECT_EQ(Materials::Swap(ui, "additive"), ui);
    EXPECT_EQ(Materials::Swap(nullptr, "grayscale"), nullptr);
}

}  // namespace
