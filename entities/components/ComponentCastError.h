#pragma once

#include <string>
#include <typeinfo>
#include <utility>

// Authored data joined two things that do not belong together: a data object handed to another kind, settings of
// another class found for a kind, an owner that is not a kind.
class ComponentCastError : public std::bad_cast {
public:
    explicit ComponentCastError(std::string what) : what_(std::move(what)) {}
    const char* what() const noexcept override { return what_.c_str(); }

private:
    std::string what_;
};
