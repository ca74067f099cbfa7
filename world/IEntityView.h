#pragma once

class EntityBase;
class EntityData;

// A part of an entity's view that follows the entity: told when the view is completed and when it is taken down.
class IEntityView {
public:
    virtual ~IEntityView() = default;
    virtual void Init(EntityBase* entity, EntityData* definition) = 0;
    virtual void Deinit() = 0;
};
