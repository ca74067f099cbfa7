/*
 * Holds six strings and describes each to the reflection layer under a key spelled like its
 * member, so they can be filled by name with no parsing code here.
 */
#pragma once

#include <string>

#include "engine/core/DataObject.h"
#include "engine/reflect/ClassBuilder.h"

// Where the authoring team keeps the design spreadsheets, authored in content/settings/doc_links.json. The game
// itself never reads them.
class doc_links : public engine::DataObject {
public:
    static constexpr const char* kPath = "settings/doc_links.json";

    std::string exp_link;
    std::string itm_link;
    std::string ent_link;
    std::string shp_link;
    std::string lang_link_shared;
    std::string lang_link_project;

    static void Describe(engine::ClassBuilder<doc_links>& c) {
        // Each key is written out apart from its member, so renaming a member alone leaves the
        // name in the data as it was.
        c.Field("exp_link", &doc_links::exp_link)
            .Field("itm_link", &doc_links::itm_link)
            .Field("ent_link", &doc_links::ent_link)
            .Field("shp_link", &doc_links::shp_link)
            .Field("lang_link_shared", &doc_links::lang_link_shared)
            .Field("lang_link_project", &doc_links::lang_link_project);
    }
};
