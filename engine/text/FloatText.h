#pragma once
#include <string>
#include <string_view>

namespace engine
{
/// The shortest text that reads back to the same float, with "." as the decimal point.
std::string ShortestFloat(float value);
/// Reads a float written with "." (surrounding spaces and a leading '+' allowed); false on anything else.
bool ParseFloat(std::string_view text, float& out);
} // namespace engine
