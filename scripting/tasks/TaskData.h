#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/DatabaseEntry.h"
#include "foundation/Expression.h"
#include "foundation/ExpressionSavedArgs.h"
#include "foundation/ItemData.h"
#include "foundation/ItemDatabase.h"
#include "player/Item.h"
#include "scripting/tasks/PremadeQuest.h"
#include "scripting/tasks/QuestRewardVisibility.h"
#include "scripting/tasks/TaskDatabase.h"
#include "visuals/FoldoutClassAttribute.h"

class QuestInfo;

// A task template: what a task may request and what it may give as item rewards, as weighted lists of item
// groups, plus arguments every formula of a generation sees and quests authored in full. A generation draws its
// items from the lists through the shared random source in a fixed order of draws, so one state of the source
// gives one quest.
class TaskData : public DatabaseEntry<TaskDatabase, TaskCategorySettings> {
public:
    using ArgList = Expression::ArgList;
    using Lists = std::initializer_list<const ArgList*>;

    // One entry of a group: an item, or every item of a tag query when no item is named.
    struct TagItem {
        engine::Ref<ItemData> Item;
        int32_t TagMask = -1;
        int32_t TagMaskNegate = 0;

        static void Describe(engine::ClassBuilder<TagItem>& c) {
            c.Field("Item", &TagItem::Item)
                .Field("TagMask", &TagItem::TagMask)
                .Field("TagMaskNegate", &TagItem::TagMaskNegate);
        }
    };

    // What a group and a parsed candidate share.
    class WeightedItemBase {
    public:
        virtual ~WeightedItemBase() = default;
        double Weight = 1.0;
        int16_t MaxCount = 1;
        ArgList Arguments;
        // The candidate's interval on a parsed list's cumulative scale.
        double WeightLeft = 0.0;
        double WeightRight = 0.0;

        virtual std::vector<ItemData*> GetItems() const = 0;
    };

    // A group of a weighted list.
    class WeightedItems : public WeightedItemBase {
    public:
        // The group takes part from this player level on.
        int32_t minLevel = 1;
        // How much of a size budget one pick from the group uses.
        float Size = 1.0f;
        // Given to item rewards picked from the group.
        QuestRewardVisibility Visibility = QuestRewardVisibility::Normal;
        // Whether a picked item stays available for further picks.
        bool AllowDuplicates = false;
        std::vector<TagItem> Items;

        // Every entry's items in entry order; an item named twice is there twice.
        std::vector<ItemData*> GetItems() const override;

        static void Describe(engine::ClassBuilder<WeightedItems>& c) {
            c.Field("Weight", &WeightedItems::Weight)
                .Field("MaxCount", &WeightedItems::MaxCount)
                .Field("Arguments", &WeightedItems::Arguments)
                .Field("minLevel", &WeightedItems::minLevel)
                .Field("Size", &WeightedItems::Size)
                .Field("Visibility", &WeightedItems::Visibility)
                .Field("AllowDuplicates", &WeightedItems::AllowDuplicates)
                .Field("Items", &WeightedItems::Items);
        }
    };

    // A candidate of a parsed list: one item of one group with its computed weight.
    class WeightedItem : public WeightedItemBase {
    public:
        const WeightedItems* SourceList = nullptr;
        ItemData* Item = nullptr;

        std::vector<ItemData*> GetItems() const override { return {Item}; }
    };

    class WeightedList {
    public:
        // A cap on the picks among the items of some tags.
        struct Limitation {
            // Evaluated with "L".
            ExpressionSavedArgs MaxCount{"1"};
            int32_t TagMask = -1;
            int32_t TagMaskNegate = 0;

            const ItemDatabase::ItemList& GetItems() const;

            static void Describe(engine::ClassBuilder<Limitation>& c) {
                c.Field("MaxCount", &Limitation::MaxCount)
                    .Field("TagMask", &Limitation::TagMask)
                    .Field("TagMaskNegate", &Limitation::TagMaskNegate);
            }
        };

        // A limitation during one generation.
        struct LimitationParsed {
            Limitation* Owner = nullptr;
            // The tag query's cached list, shared with copies.
            const ItemDatabase::ItemList* Items = nullptr;
            // Picks still allowed.
            double MaxCount = 0.0;

            bool Contains(const ItemData* item) const;
        };

        // A parsed list: candidates on one contiguous scale from 0; drawing from it narrows it.
        class ParsedList {
        public:
            std::vector<WeightedItem> List;
            double MaxWeight = 0.0;
            std::vector<LimitationParsed> Limitations;
            bool AllowDuplicates = false;

            ParsedList() = default;
            // New candidates and limitations, each limitation's count evaluated afresh.
            ParsedList(const ParsedList& other);
            ParsedList& operator=(const ParsedList&) = delete;
            ParsedList(ParsedList&&) noexcept = default;
            ParsedList& operator=(ParsedList&&) noexcept = default;

            // Narrows the list after `picked`, a candidate of this list, was drawn.
            void Use(const WeightedItem* picked);
        };

        bool CheckItemLevels = true;
        std::vector<WeightedItems> SourceList;
        std::vector<Limitation> Limitations;
        // The player level of the stored parse.
        int32_t levelParsed = -1;
        // The stored parse with plain weights for levelParsed.
        std::shared_ptr<ParsedList> defaultList;

        explicit WeightedList(bool checkItemLevels = true) : CheckItemLevels(checkItemLevels) {}
        // The stored parses point into the list they came from, so a copy starts without them.
        WeightedList(const WeightedList& other);
        WeightedList& operator=(const WeightedList& other);

        // A parse the caller may draw from: plain weights without a formula (then `custom` is not used),
        // otherwise the formula's weights, with `custom` when given and from the weight cache when not.
        ParsedList ParseList(Expression* weightFormula, const ArgList* custom);
        // Every item of every group whatever its level, the producible ones only when levels are checked.
        std::vector<ItemData*> GetItems() const;

        // One weighted draw; none from an empty list.
        static WeightedItem* FindRandom(ParsedList& parsed);
        static WeightedItem* Find(ParsedList& parsed, const ItemData* item);

        // These work on a stored parse itself rather than on a copy.
        double GetTotalWeight(Expression* weightFormula);
        ItemData* FindRandom(Expression* weightFormula);
        WeightedItem* Find(const ItemData* item, Expression* weightFormula);

        static void Describe(engine::ClassBuilder<WeightedList>& c) {
            c.Field("CheckItemLevels", &WeightedList::CheckItemLevels)
                .Field("SourceList", &WeightedList::SourceList)
                .Field("Limitations", &WeightedList::Limitations)
                .Annotate(FoldoutClassAttribute("SourceList", "Sources", "$Weight"));
        }

    private:
        ParsedList Parse(Expression* weightFormula, const ArgList* custom, bool plain);
        ParsedList& StoredParse(Expression* weightFormula);

        std::shared_ptr<ParsedList> formulaParse_;
    };

    // One chosen position during a generation.
    struct TempItem {
        ::Item Item;
        WeightedItem Source;
        double CalculatedPriceTask = 0.0;
        double CalculatedPriceReward = 0.0;
    };

    WeightedList RequestList{true};
    WeightedList RewardList{false};
    ArgList Arguments;
    std::vector<PremadeQuest> PremadeQuests;
    int32_t premadeQuestMaxID = -1;

    // By formula object: the weight of each item id, -1 where none is known.
    static inline std::unordered_map<const Expression*, std::vector<double>> weightCaches;

    // The current player's level.
    static int32_t ReferenceLevel();
    // A new premade quest with the next free id; an authoring aid.
    PremadeQuest NewPremade();

    // A quest from the lists; none only with a target that is no request candidate. The quests are the
    // caller's: active, owned by this template, without id or time.
    std::shared_ptr<QuestInfo> Generate(const ArgList* customArguments = nullptr);
    std::shared_ptr<QuestInfo> Generate(const ItemData* target, const ArgList* customArguments);
    // One quest per chosen request position, each with the rewards of that position alone.
    std::vector<std::shared_ptr<QuestInfo>> GenerateMulti(const ItemData* target, const ArgList* customArguments);

    // ---- Formula helpers: the argument lists apply in order, a later value of a name winning. ----
    // "l", "L", "P", "E" and "C", the item's own count.
    static ArgList GetItemInfo(const ::Item& item);
    // "l", "L", "P", "E", "C" owned, "A" requested and "FL" the seed level.
    static ArgList GetItemInfo(const ItemData* item);
    static double CalculateForItem(Expression& formula, const ::Item& item, const WeightedItems* group, Lists extra);
    static double CalculateForItem(Expression& formula, const ItemData* item, const WeightedItems* group, Lists extra);
    static double Calculate(Expression& formula, const WeightedItems* group, Lists extra);
    static double Calculate(Expression& formula, Lists extra);
    // Cached per formula and item until that item's count changes.
    static double CalculateWeight(Expression& formula, const ItemData* item, const WeightedItems& group);
    static double CalculateWeight(Expression& formula, const ItemData* item, const WeightedItems& group,
                                  const ArgList& custom);
    // Forgets every cached weight and the subscription that keeps them fresh; tests start from here.
    static void ResetWeightCaches();

    void OnAfterDeserialize();

    static void Describe(engine::ClassBuilder<TaskData>& c) {
        c.Field("RequestList", &TaskData::RequestList)
            .Field("RewardList", &TaskData::RewardList)
            .Field("Arguments", &TaskData::Arguments)
            .Field("PremadeQuests", &TaskData::PremadeQuests)
            .Field("premadeQuestMaxID", &TaskData::premadeQuestMaxID);
    }

private:
    std::vector<std::shared_ptr<QuestInfo>> Run(const ItemData* target, bool separate, const ArgList* custom);
    static void SubscribeWeightReset();
    static double WeightFromList(Expression& formula, const ItemData* item, const WeightedItems& group,
                                 const ArgList* custom);
};
