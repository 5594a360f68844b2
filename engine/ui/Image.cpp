/*
 * Registers the image's settings for reflection and loads its sprite on demand.
 */
#include "engine/ui/Image.h"

#include "engine/content/Resources.h"
#include "engine/ui/Sprite.h"

namespace engine
{
void Image::Reflect(TypeInfo<Image>& type)
{
    type.Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount);
}

std::shared_ptr<Sprite> Image::spriteAsset()
{
    if (sprite != loadedPath_)
    {
        // The path is stored before loading, so a null result is kept too and not retried until
        // the path changes.
        loadedPath_ = sprite;
        loaded_ = sprite.empty() ? nullptr : Resources::Load<Sprite>(sprite);
    }
    return loaded_;
}
} // namespace engine
