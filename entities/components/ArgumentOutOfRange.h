#pragma once

#include <stdexcept>
#include <string>
#include <utility>

// A value outside what a parameter may take. It names the parameter apart from the message, so the message
// stays the plain sentence a player-facing report or a test compares ("Maximum value is 32767").
class ArgumentOutOfRange : public std::out_of_range {
public:
    ArgumentOutOfRange(std::string paramName, const std::string& message)
        : std::out_of_range(message), paramName_(std::move(paramName)) {}

    const std::string& ParamName() const { return paramName_; }

private:
    std::string paramName_;
};
