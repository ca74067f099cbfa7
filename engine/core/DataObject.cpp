/*
 * Passes ownership of data objects to whichever runtime is current.
 */
#include "engine/core/DataObject.h"

#include "engine/core/Runtime.h"

namespace engine {

DataObject* DataObject::Adopt(std::unique_ptr<DataObject> data) {
    return Runtime::Current().AdoptData(std::move(data));
}

}  // namespace engine
