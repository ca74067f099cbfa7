/*
 * Registers the test-only stage kinds by class name, so the scene loader and the class registry
 * can find them.
 */
#include "TutorialKinds.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(FixtureAction, TutorialAction)
REGISTER_CLASS(FixtureCondition, TutorialCondition)
REGISTER_CLASS(FixtureConditionTrue, TutorialCondition)
REGISTER_CLASS(FixtureUpdating, TutorialCondition)
REGISTER_CLASS(FixtureHoldingBranch, TutorialPrefab)
REGISTER_CLASS(FixtureNameless, TutorialAction)
