/*
 * Keeps the count in the component and rewrites the whole label from it, at start and after Count;
 * without a label, counting goes on.
 */
#include "app/DemoCounter.h"

#include <string>

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(DemoCounter, engine::Behaviour)

void DemoCounter::Describe(engine::ClassBuilder<DemoCounter>& c) {
    c.Field("label", &DemoCounter::label_).Operation("Count", &DemoCounter::Count);
}

void DemoCounter::Count() {
    ++clicks_;
    Show();
}

void DemoCounter::Show() {
    if (engine::Text* label = label_.Get()) label->SetText("Clicks: " + std::to_string(clicks_));
}
