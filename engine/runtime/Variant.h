#pragma once
#include <string>
#include <variant>

namespace engine
{
class Object;

/// The one argument a method called by name may take: none, int, float, string, bool or an object.
struct Variant
{
    std::variant<std::monostate, int, float, std::string, bool, Object*> value;

    Variant() = default;
    Variant(int v) : value(v) {}
    Variant(float v) : value(v) {}
    Variant(double v) : value(static_cast<float>(v)) {}
    Variant(const char* v) : value(std::string(v)) {}
    Variant(std::string v) : value(std::move(v)) {}
    Variant(bool v) : value(v) {}
    Variant(Object* v) : value(v) {}

    bool empty() const { return value.index() == 0; }
    int AsInt() const;
    float AsFloat() const;
    std::string AsString() const;
    bool AsBool() const;
    Object* AsObject() const;
};
} // namespace engine
