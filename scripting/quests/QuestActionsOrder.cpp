#include "scripting/quests/QuestActionsOrder.h"

#include "engine/reflect/ClassRegistry.h"
#include "scripting/quests/QuestActions.h"

REGISTER_CLASS(QuestActionsOrder, engine::Behaviour)

void QuestActionsOrder::Describe(engine::ClassBuilder<QuestActionsOrder>&) {}
QuestActionsOrder::QuestActionsOrder(const QuestActionsOrder& other)
    : engine::Behaviour(other), ISerializable<JsonObject>(other), OwnerQuest(other.OwnerQuest), Acts(other.Acts) {}
QuestActions* QuestActionsOrder::Active() const { return active.Get(); }
void QuestActionsOrder::Begin() {}
void QuestActionsOrder::Stop() {}
void QuestActionsOrder::Destroy() {}
QuestActionsOrder* QuestActionsOrder::Instantiate() const { return nullptr; }
JsonObjectPtr QuestActionsOrder::Serialize() { return nullptr; }
void QuestActionsOrder::Deserialize(const JsonObjectPtr&) {}
int32_t QuestActionsOrder::IndexOf(const QuestActions*) const { return -1; }
void QuestActionsOrder::OnStepStopped(QuestActions*) {}
