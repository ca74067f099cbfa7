#pragma once

#include <memory>

// A record that writes itself as a JSON value and reads itself back; in the game T is always JsonObject.
template <class T>
class ISerializable {
public:
    virtual ~ISerializable() = default;
    virtual std::shared_ptr<T> Serialize() = 0;
    // `data` may be null: a record missing from an older save still gets its turn to set its defaults.
    virtual void Deserialize(const std::shared_ptr<T>& data) = 0;
};
