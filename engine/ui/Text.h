#pragma once
#include <string>

#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Graphic.h"

namespace engine
{
enum class TextAnchor
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

enum class FontStyle
{
    Normal,
    Bold,
    Italic,
    BoldAndItalic
};

/// A UTF-8 label. `text` is kept exactly as given (tags included); rich-text tags style it when drawn.
class Text : public Graphic
{
    ENGINE_COMPONENT(Text, engine::Graphic)
  public:
    std::string text;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wrap = true; ///< break lines at the element's width

    Text() { color = {0.196f, 0.196f, 0.196f, 1.0f}; }
    static void Reflect(TypeInfo<Text>& type);

    /// What a reader sees: the text without its tags when rich text is on.
    std::string displayedText() const;
};

template <> struct EnumTraits<TextAnchor>
{
    static constexpr bool kDefined = true;
    static constexpr bool kSaveAsNumber = false;
    static constexpr std::pair<TextAnchor, const char*> kEntries[] = {
        {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
        {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
        {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
        {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
        {TextAnchor::LowerRight, "LowerRight"}};
};
template <> struct EnumTraits<FontStyle>
{
    static constexpr bool kDefined = true;
    static constexpr bool kSaveAsNumber = false;
    static constexpr std::pair<FontStyle, const char*> kEntries[] = {{FontStyle::Normal, "Normal"},
                                                                     {FontStyle::Bold, "Bold"},
                                                                     {FontStyle::Italic, "Italic"},
                                                                     {FontStyle::BoldAndItalic, "BoldAndItalic"}};
};
} // namespace engine
