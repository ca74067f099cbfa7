#pragma once

#include <string>

namespace engine {

// How the device's language writes numbers shown to the player. Stored and sent numbers never use it.
struct NumberFormat {
    std::string decimalSeparator = ".";
};

// What the game may ask about the device it runs on.
class DeviceFacts {
public:
    virtual ~DeviceFacts() = default;
    virtual const NumberFormat& Numbers() const = 0;
};

// The machine this process runs on, read once from the user's locale settings.
class SystemDeviceFacts final : public DeviceFacts {
public:
    SystemDeviceFacts();
    const NumberFormat& Numbers() const override { return numbers_; }

private:
    NumberFormat numbers_;
};

// Facts a test sets as it likes.
class FakeDeviceFacts final : public DeviceFacts {
public:
    NumberFormat numbers;
    const NumberFormat& Numbers() const override { return numbers; }
};

// The device the game sees. Tests swap in a fake with a DeviceScope.
class Device {
public:
    static const DeviceFacts& Facts();
    // Installs facts; nullptr restores the system's. Returns the previous.
    static const DeviceFacts* Use(const DeviceFacts* facts);
};

class DeviceScope {
public:
    explicit DeviceScope(const DeviceFacts& facts) : previous_(Device::Use(&facts)) {}
    ~DeviceScope() { Device::Use(previous_); }
    DeviceScope(const DeviceScope&) = delete;
    DeviceScope& operator=(const DeviceScope&) = delete;

private:
    const DeviceFacts* previous_;
};

}  // namespace engine
