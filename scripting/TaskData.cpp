/*
 * Builds quests from a generator in two ways: by evaluating its count formulas with the caller's
 * arguments, or by taking an authored premade as it stands. Either way a new quest is returned
 * that points back to its generator.
 */
#include "scripting/TaskData.h"

#include "engine/reflect/ClassRegistry.h"
#include "scripting/QuestInfo.h"

REGISTER_CLASS(TaskData, DatabaseEntry<>)

namespace {

std::vector<Item> Evaluated(std::vector<ItemDynamic>& list, std::span<const Expression::Arg> args) {
    std::vector<Item> items;
    items.reserve(list.size());
    for (ItemDynamic& item : list)
        items.push_back(item.AsItem(args));
    return items;
}

}  // namespace

std::shared_ptr<QuestInfo> TaskData::Generate(std::span<const Expression::Arg> args) {
    auto quest = std::make_shared<QuestInfo>();
    quest->Generator = this;
    quest->Tasks = Evaluated(Tasks, args);
    quest->Rewards = Evaluated(Rewards, args);
    return quest;
}

std::shared_ptr<QuestInfo> TaskData::MakePremade(int32_t index) {
    // The negative test comes first because the cast would turn -1 into a huge index; with three
    // premades, 0 to 2 pass.
    if (index < 0 || static_cast<size_t>(index) >= Premades.size()) return nullptr;
    auto quest = std::make_shared<QuestInfo>();
    quest->Generator = this;
    quest->Premade = index;
    quest->Tasks = Premades[index].Tasks;
    quest->Rewards = Premades[index].Rewards;
    return quest;
}
