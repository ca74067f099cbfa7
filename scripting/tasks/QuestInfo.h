#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/FieldCodec.h"
#include "foundation/ISerializable.h"
#include "foundation/JsonObject.h"
#include "scripting/tasks/QuestReward.h"
#include "scripting/tasks/QuestState.h"
#include "scripting/tasks/QuestTask.h"

class TaskData;

// A task quest: the goods it asks for and the goods it gives, the template it came from, its state and an
// optional time. A lootbox's contents are one such quest, its tasks followed by its rewards. The two lists are
// held by pointer so that a clone shares them with its original.
class QuestInfo : public ISerializable<JsonObject> {
public:
    using TaskList = std::vector<QuestTask>;
    using RewardList = std::vector<QuestReward>;

    // -1 for a generated quest, the authored id for a premade one.
    int16_t ID = -1;
    // The owning template's id in the task database; -1 for none.
    int32_t OwnerID = -1;
    bool IsSkipable = true;
    // Seconds on the game clock's scale; -1 when unset.
    int64_t _time = -1;
    QuestState State = QuestState::None;
    std::shared_ptr<TaskList> Tasks = std::make_shared<TaskList>();
    std::shared_ptr<RewardList> Rewards = std::make_shared<RewardList>();

    QuestInfo() = default;
    QuestInfo(const QuestInfo&) = default;
    QuestInfo& operator=(const QuestInfo&) = default;
    ~QuestInfo() override = default;

    int64_t time() const { return _time; }
    void time(int64_t value) { _time = value; }

    // A premade quest's name across templates: the owner + 1 in the high 16 bits, the id sign-extended below.
    int32_t ComplexID() const { return MakeComplexID(ID, OwnerID); }
    static int32_t MakeComplexID(int16_t id, int32_t owner);
    static int32_t GetOwnerID(int32_t complexId) { return (complexId >> 16) - 1; }
    static uint16_t GetQuestID(int32_t complexId) { return static_cast<uint16_t>(complexId & 0xFFFF); }

    // The template with id OwnerID; none when the database has none.
    TaskData* Owner() const;
    void Owner(const TaskData* owner);
    bool IsComplete() const { return State == QuestState::Complete; }
    // Complete, or the current player could hand over every task item now.
    bool Ready() const;
    // A member-wise copy that shares the two lists.
    std::shared_ptr<QuestInfo> Clone() const { return std::make_shared<QuestInfo>(*this); }

    // "id" when set, "ow" when owned, "st" unless None, "tm" only while in the future, then "task" and "rew".
    JsonObjectPtr Serialize() override;
    // Missing keys take their defaults ("st" Active); a missing "task" or "rew" keeps the list there is.
    void Deserialize(const JsonObjectPtr& data) override;
    std::string ToString() const;

protected:
    // "task" and "rew" as read: new lists when present.
    void DeserializeLists(const JsonObjectPtr& data);
};

// A shared list is authored as a plain list; reading it gives the record a list of its own.
namespace engine {
template <class E, class A>
struct FieldCodec<std::shared_ptr<std::vector<E, A>>> {
    static constexpr FieldKind Kind = FieldKind::List;
    static bool Read(std::shared_ptr<std::vector<E, A>>& out, const DataValue& value, FillContext& context) {
        auto list = std::make_shared<std::vector<E, A>>();
        const bool ok = FieldCodec<std::vector<E, A>>::Read(*list, value, context);
        out = std::move(list);
        return ok;
    }
};
namespace detail {
template <class E, class A>
struct DeepCopy<std::shared_ptr<std::vector<E, A>>> {
    static void Copy(std::shared_ptr<std::vector<E, A>>& to, const std::shared_ptr<std::vector<E, A>>& from,
                     FieldCloner& cloner) {
        if (!from) {
            to.reset();
            return;
        }
        to = std::make_shared<std::vector<E, A>>();
        DeepCopy<std::vector<E, A>>::Copy(*to, *from, cloner);
    }
};
}  // namespace detail
}  // namespace engine
