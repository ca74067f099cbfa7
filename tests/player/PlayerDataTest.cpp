/*
 * Exercises PlayerData, which keeps a profile's loose values under string keys, and its second
 * store, shared by the device and held as JSON text in the preferences. Code subscribes a writer
 * and a reader for a key: loading hands stored values to the readers in two passes,
 * BeforeDeserialize and then Deserialize, and Serialize asks the writers for fresh ones.
 * Subscriptions and the device-wide cache are static and outlive a player, so the fixture clears
 * them around each test.
 */
#include "player/PlayerData.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "PlayerFixture.h"

namespace {

using Names = std::vector<std::string>;

class PlayerDataTest : public PlayerFixture {
protected:
    // The cache is static, so without this reset a test would see data read from an earlier test's
    // preferences.
    PlayerDataTest() { PlayerData::ResetGlobalCache(); }
    ~PlayerDataTest() override {
        // Subscribed lambdas capture test locals by reference, so a leftover one would be called
        // after those locals are gone. A key newly subscribed in a test must be added to this
        // list.
        for (const char* key : {"rlt", "a", "b", "x", "y", "stat"}) {
            PlayerData::SerializationUnsubscribe(key);
            PlayerData::GlobalSerializationUnsubscribe(key);
        }
        PlayerData::ResetGlobalCache();
    }

    PlayerData& Part() {
        // The load waits for the first call, so a test can fill the preferences or subscribe
        // readers beforehand and have the load see them.
        if (!player) player = MakeLoadedPlayer();
        return *PlayerData::Get();
    }
    static JsonObjectPtr Json(const std::string& text) { return JsonObject::FromJson(text); }

    Player* player = nullptr;
};

TEST_F(PlayerDataTest, TheFirstRegistrationOfAKeyWinsAndUnknownMembersAreKept) {
    PlayerData& data = Part();
    int64_t chips = 3;
    std::vector<int64_t> read;
    EXPECT_TRUE(PlayerData::SerializationSubscribe<int64_t>(
        "rlt", [&](Player*) { return chips; }, [&](Player*, int64_t v) { read.push_back(v); }, true));
    EXPECT_FALSE(PlayerData::SerializationSubscribe<int64_t>(
        "rlt", [](Player*) { return int64_t{99}; }, [&](Player*, int64_t) { read.push_back(-1); }, true));

    // "rlt" is stored as text although its reader takes an integer, so the expected 7 also proves
    // the conversion. Both passes run below, yet the reader may fire in just one of them.
    const JsonObjectPtr saved = Json(R"({"frm": {"s": []}, "old": 5, "rlt": "7"})");
    data.BeforeDeserialize(saved);
    data.Deserialize(saved);
    EXPECT_EQ(read, (std::vector<int64_t>{7})) << "converted for the reader, once";
    EXPECT_EQ(data.Serialize()->ToJson(), R"({"frm":{"s":[]},"old":5,"rlt":3})");

    // Serialize has stored 3 by now. Moving the writer's source to 4 separates the two reads: with
    // true, Get asks the writer; without it, it answers what was stored.
    chips = 4;
    EXPECT_EQ(PlayerData::Get<int64_t>("rlt", true), 4);
    EXPECT_EQ(PlayerData::Get<int64_t>("rlt"), 3) << "a fresh value leaves the stored one alone";
    EXPECT_EQ(PlayerData::Get<int64_t>("old", true), 5) << "a key nobody writes answers the stored value";
    EXPECT_EQ(PlayerData::Get<int64_t>("missing"), 0);

    PlayerData::Set("old", AnyValue(6));
    EXPECT_EQ(PlayerData::Get<int32_t>("old"), 6);
    PlayerData::ClearData("old");
    EXPECT_FALSE(data.currentData->ContainsKey("old"));
    PlayerData::ClearData();
    EXPECT_EQ(data.currentData->Count(), 0u);
    // With "rlt" still subscribed, the next Serialize would put its 4 back into the emptied store.
    PlayerData::SerializationUnsubscribe("rlt");
    EXPECT_EQ(data.Serialize()->ToJson(), "{}");
}

TEST_F(PlayerDataTest, ReadersRunInTheirOwnPassAndGetNoneForMissingKeys) {
    PlayerData& data = Part();
    Names calls;
    auto record = [&](const char* key) {
        // The key is captured by value because the parameter ends with the outer call, while the
        // list is shared by reference.
        return [&calls, key](Player*, AnyValue v) {
            calls.push_back(std::string(key) + (v.IsNone() ? " none" : " " + Extensions::Cast<std::string>(v, "")));
        };
    };
    PlayerData::SerializationSubscribe<AnyValue>("a", nullptr, record("a"), true);
    PlayerData::SerializationSubscribe<AnyValue>("b", nullptr, record("b"), false);
    // The last argument of the subscription picks the pass: "a" is read here and is missing, so it
    // gets none, while "b" is present but has to wait for Deserialize.
    data.BeforeDeserialize(Json(R"({"b": "x"})"));
    EXPECT_EQ(calls, (Names{"a none"}));
    data.Deserialize(nullptr);
    EXPECT_EQ(calls, (Names{"a none", "b none"}));
    ASSERT_TRUE(data.currentData);
    EXPECT_EQ(data.currentData->Count(), 0u) << "no loaded object leaves an empty one";
    PlayerData::Set("b", AnyValue("stored"));
    EXPECT_EQ(PlayerData::Get<std::string>("b", true), "stored") << "a key without a writer answers what is stored";
}

TEST_F(PlayerDataTest, AFailingReaderFailsThePartWhileTheOthersStillLoad) {
    std::string y;
    // Both readers are subscribed before Part(), so they also run in the profile's own load, and
    // the failure there fills LastLoadError, checked at the end.
    PlayerData::SerializationSubscribe<std::string>(
        "x", nullptr, [](Player*, std::string) { throw std::runtime_error("no such prize"); }, false);
    PlayerData::SerializationSubscribe<std::string>(
        "y", nullptr, [&](Player*, std::string v) { y = v; }, false);
    PlayerData& data = Part();
    try {
        // The error of "x" is held until the other readers have run, then thrown with the key in
        // its message.
        data.Deserialize(Json(R"({"x": "1", "y": "loaded"})"));
        ADD_FAILURE() << "the pass should fail";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Error deserializing x: no such prize\n");
    }
    EXPECT_EQ(y, "loaded");
    // Through the load the failure is recorded against the part, and the profile is not saved over.
    EXPECT_NE(player->LastLoadError.find("Custom Data: "), std::string::npos) << player->LastLoadError;
    EXPECT_NE(player->LastLoadError.find("Error deserializing x: "), std::string::npos) << player->LastLoadError;
}

TEST_F(PlayerDataTest, TheDeviceWideStoreIsReadOnceAndWrittenOnlyWhenAsked) {
    prefs.SetString(PlayerData::GlobalKey, R"({"stat": 12, "rlt": 1})");
    Part();
    PlayerData::SerializationSubscribe<int64_t>(
        "rlt", [](Player*) { return int64_t{5}; }, nullptr, true);
    int64_t sent = 40;
    // The refused writer's 2 shows up nowhere: the answer 1 comes from the stored text.
    EXPECT_EQ(PlayerData::GlobalSerializationSubscribe<int64_t>("rlt", [] { return int64_t{2}; }), 1)
        << "a per-profile key is refused and still answered";
    EXPECT_EQ(PlayerData::GlobalSerializationSubscribe<int64_t>("stat", [&] { return sent; }), 12);
    // A second registration also answers the stored 12, but its -1 is never used; the first writer
    // supplies 40 and later 41.
    EXPECT_EQ(PlayerData::GlobalSerializationSubscribe<int64_t>("stat", [] { return int64_t{-1}; }), 12);
    EXPECT_EQ(PlayerData::GetGlobal<int64_t>("stat", true), 40);

    prefs.SetString(PlayerData::GlobalKey, R"({"stat": 99})");
    EXPECT_EQ(PlayerData::GetGlobal<int64_t>("stat"), 12) << "read once per run";
    PlayerData::SetGlobal("note", AnyValue("kept"));
    PlayerData::ClearGlobalData("rlt");
    sent = 41;
    // "stat" is written from its writer, "note" as stored because it has none, and the 99 put into
    // the preferences meanwhile is overwritten.
    PlayerData::SerializeGlobal();
    EXPECT_EQ(prefs.GetString(PlayerData::GlobalKey), R"({"stat":41,"note":"kept"})");
}

TEST_F(PlayerDataTest, AnUnreadableDeviceWideStoreFailsItsFirstUseOnly) {
    prefs.SetString(PlayerData::GlobalKey, R"({"stat": )");
    PlayerData::ClearGlobalData();
    PlayerData::SerializeGlobal();
    EXPECT_EQ(prefs.GetString(PlayerData::GlobalKey), R"({"stat": )") << "nothing acts before the data was read";
    // The first access throws but leaves an empty store behind, so later reads answer defaults
    // instead of failing again.
    EXPECT_ANY_THROW(PlayerData::currentGlobalData());
    EXPECT_EQ(PlayerData::currentGlobalData()->Count(), 0u);
    EXPECT_EQ(PlayerData::GetGlobal<int32_t>("stat"), 0);
}

}  // namespace
