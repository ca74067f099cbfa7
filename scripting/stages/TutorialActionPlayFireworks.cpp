/*
 * Starts the festival fireworks with a static call and completes at once, so the script does not
 * wait for the show.
 */
#include "scripting/stages/TutorialActionPlayFireworks.h"

#include "engine/reflect/ClassRegistry.h"
#include "visuals/FestivalFireworks.h"

REGISTER_CLASS(TutorialActionPlayFireworks, TutorialAction)

void TutorialActionPlayFireworks::Describe(engine::ClassBuilder<TutorialActionPlayFireworks>& c) {
    c.Constant("Name", "Visual/Fireworks");
}

void TutorialActionPlayFireworks::Begin() {
    FestivalFireworks::Play();
    Complete();
}
