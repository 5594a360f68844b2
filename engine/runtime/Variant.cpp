/*
 * Each conversion looks for its own alternative first, then for the others it can convert, and
 * falls back to a zero, empty, false or null value.
 */
#include "engine/runtime/Variant.h"

#include <charconv>
#include <cstdlib>

namespace engine
{
int Variant::AsInt() const
{
    if (auto* i = std::get_if<int>(&value))
        return *i;
    // The cast drops the fraction toward zero, so 2.9 gives 2 and -2.9 gives -2.
    if (auto* f = std::get_if<float>(&value))
        return static_cast<int>(*f);
    if (auto* b = std::get_if<bool>(&value))
        return *b ? 1 : 0;
    if (auto* s = std::get_if<std::string>(&value))
        return std::atoi(s->c_str());
    return 0;
}

float Variant::AsFloat() const
{
    if (auto* f = std::get_if<float>(&value))
        return *f;
    if (auto* i = std::get_if<int>(&value))
        return static_cast<float>(*i);
    if (auto* s = std::get_if<std::string>(&value))
    {
        float out = 0.0f;
        // Text that doesn't start with a number leaves out at 0, while "2.5abc" gives 2.5.
        std::from_chars(s->data(), s->data() + s->size(), out);
        return out;
    }
    return 0.0f;
}

std::string Variant::AsString() const
{
    if (auto* s = std::get_if<std::string>(&value))
        return *s;
    if (auto* i = std::get_if<int>(&value))
        return std::to_string(*i);
    if (auto* f = std::get_if<float>(&value))
    {
        char buf[32];
        auto res = std::to_chars(buf, buf + sizeof(buf), *f);
        // to_chars writes no terminating zero, so res.ptr marks the end of the text.
        return std::string(buf, res.ptr);
    }
    if (auto* b = std::get_if<bool>(&value))
        return *b ? "True" : "False";
    return {};
}

bool Variant::AsBool() const
{
    if (auto* b = std::get_if<bool>(&value))
        return *b;
    if (auto* i = std::get_if<int>(&value))
        return *i != 0;
    // These three spellings are matched exactly; other text, "TRUE" included, is false.
    if (auto* s = std::get_if<std::string>(&value))
        return *s == "true" || *s == "True" || *s == "1";
    return false;
}

Object* Variant::AsObject() const
{
    if (auto* o = std::get_if<Object*>(&value))
        return *o;
    return nullptr;
}
} // namespace engine
