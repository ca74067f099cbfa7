/*
 * Gives the item tests a small world: a runtime, an item database and, once a producer is added,
 * an entity database. An id is the index of its entry, so the helpers take it from the list size
 * before appending. DB::AllDatabases is static state, cleared before and after each test so that
 * no test sees another's databases.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "foundation/DB.h"
#include "foundation/EntityData.h"
#include "foundation/EntityDatabase.h"
#include "foundation/ItemData.h"
#include "foundation/ItemDatabase.h"

// A fresh runtime with an item database built in code: the tags seed, fruit and rare (bits 0, 1, 2) and eraser 7.
class ItemFixture : public ::testing::Test {
protected:
    ItemFixture() {
        DB::AllDatabases.clear();
        items = engine::DataObject::Create<ItemDatabase>("items");
        items->Tags = {"seed", "fruit", "rare"};
        items->eraser = 7;
    }
    ~ItemFixture() override { DB::AllDatabases.clear(); }

    ItemData* AddItem(const std::string& name, int32_t tagMask, double basicPrice = 0.0) {
        auto* item = engine::DataObject::Create<ItemData>(name);
        item->id = static_cast<int32_t>(items->entries.size());
        item->TagMask = tagMask;
        item->BasicPrice = basicPrice;
        item->Owner(items);
        items->entries.emplace_back(item);
        return item;
    }

    EntityData* AddProducer(const std::string& name, const ItemData& product) {
        if (!entities) entities = engine::DataObject::Create<EntityDatabase>("entities");
        auto* entity = engine::DataObject::Create<EntityData>(name);
        entity->id = static_cast<int32_t>(entities->entries.size());
        entity->Owner(entities);
        entities->entries.emplace_back(entity);
        // The table is indexed by product id, so it grows to id + 1: a product with id 4 needs 5
        // slots. New slots in between stay null.
        if (entities->producers.size() <= static_cast<size_t>(product.id)) entities->producers.resize(product.id + 1);
        auto& info = entities->producers[product.id];
        if (!info) info = std::make_shared<EntityDatabase::ProducerInfo>();
        info->List.emplace_back(entity);
        return entity;
    }

    static std::vector<std::string> Names(const ItemDatabase::ItemList& list) {
        std::vector<std::string> names;
        for (const auto& item : list)
            names.push_back(item->engine::DataObject::Name());
        return names;
    }

    // Members are built before the constructor body runs and destroyed after the destructor body,
    // so the runtime exists whenever the databases are created or cleared.
    engine::Runtime runtime;
    ItemDatabase* items = nullptr;
    EntityDatabase* entities = nullptr;
};
