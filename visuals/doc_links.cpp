/*
 * Registers doc_links with the class registry as an engine::DataObject.
 */
#include "visuals/doc_links.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(doc_links, engine::DataObject)
