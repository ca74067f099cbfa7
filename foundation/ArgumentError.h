#pragma once

#include <stdexcept>
#include <string>
#include <utility>

// A missing or unusable argument, naming the parameter apart from the message.
class ArgumentError : public std::invalid_argument {
public:
    ArgumentError(std::string paramName, const std::string& message)
        : std::invalid_argument(message), paramName_(std::move(paramName)) {}

    const std::string& ParamName() const { return paramName_; }

private:
    std::string paramName_;
};
