/*
 * Checks the common base of component settings: the unique flag, the link to the owning kind, and
 * settings created from authored text. The owner is stored as a data object of any class, so its
 * type is checked when Owner() reads it, while Init checks the kind it is handed. The text test
 * goes through a small holder class whose described field is filled by AuthoredFields.
 */
#include "entities/components/ComponentSettingsBase.h"

#include <gtest/gtest.h>

#include "TestKinds.h"
#include "engine/core/DataObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/reflect/AuthoredFields.h"
#include "entities/components/ComponentCastError.h"
#include "foundation/EntityData.h"

namespace {

// A kind that is no data object, which settings cannot belong to.
class LooseKind : public iComponent {
public:
    // Empty bodies are enough, because the only test that uses this class expects Init to throw
    // over the type of the kind.
    void OnCreate() override {}
    void Init() override {}
    void Update() override {}
    void ForceUpdate() override {}
    iComponentSettings* DuplicateSettings(iComponentSettings*, DatabaseEntry<>*) override { return nullptr; }
    iComponentSettings* MakeSettings(DatabaseEntry<>*, Database<>*) override { return nullptr; }
    void RemoveSettings(iComponentSettings*) override {}
    std::unique_ptr<iComponentData> MakeData(EntityBase*) override { return nullptr; }
    void Subscribe(iComponentData*) override {}
    void Unsubscribe(iComponentData*) override {}
    iComponentSettings* GetDefaults() override { return nullptr; }
    std::vector<iComponentSettings*> GetSettings() override { return {}; }
    std::string_view NameShort() const override { return "LOOSE"; }
    std::string_view NameFull() const override { return "Loose"; }
};

class ComponentSettingsBaseTest : public ::testing::Test {
protected:
    engine::Runtime runtime;
};

TEST_F(ComponentSettingsBaseTest, UniqueSettingsNeedTheClassToAllowThem) {
    auto* settings = engine::DataObject::Create<TickSettings>("settings");
    EXPECT_FALSE(settings->GotUniqueSettings());
    settings->SetGotUniqueSettings(true);
    EXPECT_TRUE(settings->GotUniqueSettings());
    // The flag set above is not taken back here. The class's permission is asked on each read, so
    // withdrawing it alone turns the answer to false.
    settings->unique = false;
    EXPECT_FALSE(settings->GotUniqueSettings());
}

TEST_F(ComponentSettingsBaseTest, TheOwnerIsAKindOrNothing) {
    auto* settings = engine::DataObject::Create<TickSettings>("settings");
    EXPECT_EQ(settings->Owner(), nullptr);
    // The assignment itself succeeds with any data object; the wrong class shows only when Owner()
    // is called. An unset owner, as above, is null and no error.
    settings->owner = engine::DataObject::Create<OtherSettings>("not a kind");
    EXPECT_THROW(settings->Owner(), ComponentCastError);

    auto* kind = engine::DataObject::Create<TickKind>("kind");
    auto* definition = engine::DataObject::Create<EntityData>("orchard");
    settings->Init(kind, definition);
    EXPECT_EQ(settings->inits, 1);
    EXPECT_EQ(settings->Owner(), kind);
    EXPECT_EQ(settings->Data(), definition);

    // It implements iComponent, so the call compiles, but it is no DataObject and cannot be kept
    // as the owner.
    LooseKind loose;
    EXPECT_THROW(settings->Init(&loose, definition), ComponentCastError);
}

// A definition-like holder of settings written out in place.
class SettingsHolder : public engine::DataObject {
public:
    std::vector<engine::Ref<ComponentSettingsBase>> settings;
    // The name given here must equal the key in the JSON text below.
    static void Describe(engine::ClassBuilder<SettingsHolder>& c) { c.Field("settings", &SettingsHolder::settings); }
};

TEST_F(ComponentSettingsBaseTest, SettingsWrittenInPlaceAreMadeByTheirClass) {
    SettingsHolder holder;
    engine::LogCapture log;
    // One bad entry makes the result false, yet the other entries are still applied. All four keep
    // their places: an object, null, null for the refused class, and an object for the entry that
    // names no class.
    EXPECT_FALSE(engine::AuthoredFields::Overwrite(holder, R"({"settings": [
        {"class": "TickSettings", "gotUniqueSettings": true}, null, {"class": "QuietKind"}, {}]})"));
    ASSERT_EQ(holder.settings.size(), 4u);
    auto* tick = dynamic_cast<TickSettings*>(holder.settings[0].Get());
    ASSERT_NE(tick, nullptr);
    EXPECT_TRUE(tick->GotUniqueSettings());
    EXPECT_EQ(holder.settings[1], nullptr);
    EXPECT_EQ(holder.settings[2], nullptr);
    EXPECT_NE(holder.settings[3], nullptr);
    // Only the wrong class is reported; the plain null is a valid entry and logs nothing.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("class QuietKind is not a ComponentSettingsBase"), std::string::npos);
}

}  // namespace
