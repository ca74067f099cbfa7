#pragma once

// Marks an entity class whose behaviour stays the same in a friend's town. Nothing reads it while the game runs.
struct EntityFriendKeepBehaviourAttribute {};
