#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/Asset.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Sprite.h"
#include "foundation/Callback.h"
#include "foundation/EnumInfo.h"
#include "foundation/Expression.h"
#include "foundation/UnlockableValue.h"
#include "player/Item.h"
#include "world/clicker/ClickerReward.h"

namespace engine {
class Object;
class SpawnPool;
}  // namespace engine
class ClickerArea;
class ClickerObject;
class Player;
class QuestActionsOrder;

// The clicker mini-game's rules: its groups of collectibles with their gates, timers' settings and rewards, the
// areas they appear in and the links between the two, what a tap pays, and how many of each group are out.
class ClickerManager : public engine::Behaviour {
public:
    // The pool every collectible and marker is taken from.
    static constexpr const char* PoolName = "clickers";

    // One kind of collectible a group can put on the map.
    class ClickerObjectInfo {
    public:
        enum class Mode : int32_t { Item = 0, Object = 1 };
        Mode ObjectMode = Mode::Item;
        std::string Postfix;
        // The template to spawn; the manager's DefaultObject when not set.
        engine::Ref<ClickerObject> Object;
        int32_t Item = -1;
        // The picture an icon collectible shows.
        std::shared_ptr<engine::Sprite> Icon;
        // The picture as authored, until it is made the icon.
        std::shared_ptr<const engine::Asset> iconAsset;

        void OnAfterDeserialize();
        static void Describe(engine::ClassBuilder<ClickerObjectInfo>& c);
    };

    class ClickerGroup {
    public:
        // A per-level table worked out from a formula of the level "L" and the unlock level "U".
        class ExpressionCache {
        public:
            std::string Expression = "20";
            std::vector<int32_t> values = std::vector<int32_t>(1, 0);

            // The formula's value; -1 when it does not parse or evaluate.
            double Evaluate(int32_t level, int32_t unlockLevel);
            void Refresh(int32_t unlockLevel);
            // -1 without a table.
            int32_t ValueFor(int32_t level) const;
            // For the current player's level.
            int32_t Value() const;
            // -1 for no cache.
            static int32_t ToInt(const ExpressionCache* cache) { return cache ? cache->Value() : -1; }
            // A step curve of the table, for display.
            const engine::AnimationCurve& GetCurve();

            static void Describe(engine::ClassBuilder<ExpressionCache>& c) {
                c.Field("Expression", &ExpressionCache::Expression);
            }

        private:
            std::optional<std::string> expressionPrevCurve;
            engine::AnimationCurve curve;
            std::optional<std::string> expressionPrevExp;
            std::unique_ptr<::Expression> exp;
        };

        static constexpr const char* AutonameBase = "New Group";

        ClickerGroup() = default;
        ClickerGroup(const ClickerGroup&) = default;
        ClickerGroup& operator=(const ClickerGroup&) = default;
        virtual ~ClickerGroup() = default;

        engine::Ref<ClickerManager> Owner;
        int32_t index = -1;
        std::string name;
        // The group's collectibles out on the map.
        int32_t Usages = 0;
        int32_t MaxCount = 10;
        UnlockableValue Conditions;
        // Minutes from a tap until the group comes back.
        float RestoreSpeed = 1.0f;
        // The moment of the engine clock at which the group first becomes due.
        float StartTime = 30.0f;
        std::vector<::ClickerReward> ClickerReward;

        // The group's id, given out by the owner on first read; 0 and below mean none given out yet.
        int32_t Index();
        std::string Name() const;
        // An empty text, or the automatic name, clears the authored name.
        void SetName(const std::string& value);
        int32_t AvailableCount() const { return MaxCount; }
        virtual std::string Autoname() const { return AutonameBase; }
        // Its gate, then whether the current player's timer lets it out, then whether a reward is eligible.
        bool IsUnlocked();
        bool IsUnlockedWithoutInit() { return Conditions.IsUnlockedWithoutInit(); }

        static void Describe(engine::ClassBuilder<ClickerGroup>& c);
    };

    template <class T>
    class ClickerGroupOf : public ClickerGroup {
    public:
        std::vector<T> Clickers;
    };

    // Every authored group is one.
    class PrefabGroup : public ClickerGroupOf<ClickerObjectInfo> {
    public:
        static void Describe(engine::ClassBuilder<PrefabGroup>& c) { c.Field("Clickers", &PrefabGroup::Clickers); }
    };

    // The stored form of one group's links.
    struct TempLinkElem {
        int32_t GroupId = 0;
        std::vector<int32_t> AreaId;
        static void Describe(engine::ClassBuilder<TempLinkElem>& c) {
            c.Field("GroupId", &TempLinkElem::GroupId).Field("AreaId", &TempLinkElem::AreaId);
        }
    };

    // A linked area that does not exist stays an empty slot.
    using AreaLinks = std::vector<engine::Ref<ClickerArea>>;
    using LinkMap = std::unordered_map<const PrefabGroup*, AreaLinks>;

    // Asked before a tap pays; every handler is asked and all must agree.
    static inline Callback<bool(PrefabGroup*, ClickerObjectInfo*, engine::Object*)> OnClicked;

    int32_t maxId = -1;
    int32_t maxGroup = 0;
    std::vector<engine::Ref<ClickerArea>> areas;
    std::vector<std::shared_ptr<PrefabGroup>> temps;
    std::vector<TempLinkElem> _tempsLinksSaved;
    // The rewards eligible at the last reward update; they point into the group's list.
    std::vector<::ClickerReward*> CurrentReward;
    engine::Ref<ClickerObject> DefaultObject;

    ClickerManager();
    ~ClickerManager() override;

    // The registered manager, else the first one among the scene's objects, which is registered then.
    static ClickerManager* Instance();

    std::vector<engine::Ref<ClickerArea>>& Areas() { return areas; }
    // The first area with that id, none when there is none.
    ClickerArea* operator[](int32_t index);
    int32_t GetNextId() { return ++maxId; }
    int32_t GetNextGroupId() { return ++maxGroup; }

    // Built from the stored links on first read.
    LinkMap& Group2Areas();
    void SetGroup2Areas(LinkMap links);

    template <class T>
    std::shared_ptr<T> FindGroup(int32_t index) {
        for (auto& group : temps)
            if (group && group->Index() == index) return std::dynamic_pointer_cast<T>(group);
        return nullptr;
    }

    void Activate(bool isStart);
    void Activate(PrefabGroup* group, bool isStart);
    // The ten-second check's activation of a group whose timer ran out.
    void ActivateAuto(ClickerGroup* group);
    void ActivateOne(PrefabGroup* group);
    bool CheckConditions(ClickerGroup* group) { return group && group->IsUnlocked(); }

    // What a tap does: false, with nothing changed, when it is vetoed or its reward cannot be added.
    bool DoClick(ClickerObject* object);
    // A collectible leaving by itself: no reward, the rest as for a tap.
    bool Hide(ClickerObject* object);
    // Pays the reward of the object's group; false when the items refused it. True for a group without rewards,
    // which pays nothing.
    bool CollectReward(ClickerObject* object);
    void Deactivate(ClickerGroup* group);
    bool HaveReward(ClickerGroup* group);
    void UpdateReward(std::vector<::ClickerReward>& rewards);
    std::optional<Item> GetRewardItem();
    // The reset before any profile loads.
    void DoClear(Player* player, bool firstLoad);

    // The pool "clickers", prepared now when the first frame has not done it yet.
    engine::SpawnPool* Pool();

    void OnAfterDeserialize();
    static void Describe(engine::ClassBuilder<ClickerManager>& c);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void PreparePool();
    void ReportBrokenRewards() const;
    void Subscribe();
    void Unsubscribe();
    // The collectible leaves its group's count and its area, and the group's restore timer starts.
    void Release(ClickerObject& object, PrefabGroup& group);

    static inline engine::Ref<ClickerManager> instance;
    std::optional<LinkMap> group2Areas;
    std::vector<int32_t> indexList;
    engine::Ref<engine::SpawnPool> pool;
    Callback<void(Player*, bool)>::Token beforeLoadToken;
    Callback<void(Player*, bool)>::Token afterLoadedToken;
    Callback<void(QuestActionsOrder*)>::Token questCompleteToken;
};

ENUM_NAMES(ClickerManager::ClickerObjectInfo::Mode, Item, Object)
