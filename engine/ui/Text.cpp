/*
 * Registers a label's fields for reflection and derives its visible text on request, leaving the
 * stored string and its tags as they are.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RichText.h"

namespace engine
{
void Text::Reflect(TypeInfo<Text>& type)
{
    type.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("fontStyle", &Text::fontStyle)
        .Field("alignment", &Text::alignment)
        .Field("richText", &Text::richText)
        .Field("wrap", &Text::wrap);
}

std::string Text::displayedText() const { return richText ? StripRichText(text) : text; }
} // namespace engine
