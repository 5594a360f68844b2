#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine
{
/// How numbers are written for one language: separators, currency and percent forms.
struct Culture
{
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    std::string currencySymbol = "¤";
    std::string currencySpacing;      ///< between the symbol and the number
    std::string percentSuffix = " %"; ///< after the number in "P"
    std::string trueText = "True";
    std::string falseText = "False";

    /// Brazilian Portuguese: "R$ 1.234,56", "12,3%".
    static const Culture& PtBR();
    /// Culture-free text for logs and files: "1,234.56".
    static const Culture& Invariant();
};

/// One argument of Format: a whole number, a double, a float (kept apart for its shortest text), text or a flag.
class FormatArg
{
  public:
    enum class Kind
    {
        Int,
        Double,
        Float,
        String,
        Bool
    };

    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    FormatArg(T v) : kind_(Kind::Int), int_(static_cast<std::int64_t>(v))
    {
    }
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    FormatArg(E v) : kind_(Kind::Int), int_(static_cast<std::int64_t>(v))
    {
    }
    FormatArg(bool v) : kind_(Kind::Bool), int_(v ? 1 : 0) {}
    FormatArg(double v) : kind_(Kind::Double), double_(v) {}
    FormatArg(float v) : kind_(Kind::Float), double_(v) {}
    FormatArg(std::string_view v) : kind_(Kind::String), text_(v) {}
    FormatArg(const std::string& v) : kind_(Kind::String), text_(v) {}
    FormatArg(const char* v) : kind_(Kind::String), text_(v ? v : "") {}

    Kind kind() const { return kind_; }
    std::int64_t intValue() const { return int_; }
    double doubleValue() const { return double_; }
    std::string_view text() const { return text_; }

  private:
    Kind kind_;
    std::int64_t int_ = 0;
    double double_ = 0.0;
    std::string_view text_; // arguments live for the Format call only
};

/// One value written with a format specifier ("C", "C0", "F1", "N0", "P1", "D2", "0.00", "#,##0", or
/// empty for the default text). An unknown or unfit specifier gives the default text.
std::string ToString(const FormatArg& value, std::string_view spec, const Culture& culture = Culture::PtBR());

namespace detail
{
std::string FormatArgs(const Culture& culture, std::string_view pattern, const FormatArg* args, std::size_t count);
}

/// Composite formatting: "{0}", "{1:P1}", "{{" and "}}". A placeholder that names no argument or has a
/// bad specifier is copied as written, so the fault shows in the text instead of hiding.
template <class... Args> std::string Format(const Culture& culture, std::string_view pattern, const Args&... args)
{
    if constexpr (sizeof...(Args) == 0)
        return detail::FormatArgs(culture, pattern, nullptr, 0);
    else
    {
        const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
        return detail::FormatArgs(culture, pattern, list.data(), list.size());
    }
}
template <class... Args> std::string Format(std::string_view pattern, const Args&... args)
{
    return Format(Culture::PtBR(), pattern, args...);
}
} // namespace engine
