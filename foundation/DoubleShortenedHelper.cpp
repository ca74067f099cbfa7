/*
 * Forwards both overloads to DoubleShortenedAttribute::ShortenNumber, so they format alike;
 * widening a float to double loses nothing.
 */
#include "foundation/DoubleShortenedHelper.h"

#include "foundation/DoubleShortenedAttribute.h"

std::string DoubleShortenedHelper::ToStringShortened(double _number) {
    return DoubleShortenedAttribute::ShortenNumber(_number);
}

std::string DoubleShortenedHelper::ToStringShortened(float _number) {
    return DoubleShortenedAttribute::ShortenNumber(static_cast<double>(_number));
}
