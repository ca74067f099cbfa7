#pragma once

#include <cstdint>
#include <string>

#include "engine/reflect/ClassBuilder.h"

// One element of a mini database: its name and its position number.
class MiniDatabaseSettings {
public:
    virtual ~MiniDatabaseSettings() = default;

    std::string Name;
    int32_t Index = 0;

    static void Describe(engine::ClassBuilder<MiniDatabaseSettings>& c) {
        c.Field("Name", &MiniDatabaseSettings::Name).Field("Index", &MiniDatabaseSettings::Index);
    }
};
