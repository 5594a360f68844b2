/*
 * Gives Resources a loader that resolves a path to a PNG file and wraps it in a Sprite, decoding
 * its texture at load time when asked to.
 */
#include "engine/ui/Sprite.h"

#include <filesystem>

#include "engine/content/Resources.h"
#include "engine/runtime/Log.h"
#ifdef LAVOURA_UI_HAS_RENDER
#include "engine/render/Texture.h"
#endif

namespace engine
{
void Sprite::RegisterLoader(bool decode)
{
    Resources::RegisterLoader<Sprite>(
        [decode](const std::string& path) -> std::shared_ptr<Asset>
        {
            std::string file = Resources::Resolve(path, ".png");
            // A missing picture is logged and yields null rather than a Sprite with no file behind
            // it.
            if (file.empty() || !std::filesystem::is_regular_file(file))
            {
                Log::Warning("Sprite: no picture at " + path + ".png");
                return nullptr;
            }
            auto sprite = std::make_shared<Sprite>();
            sprite->file = file;
#ifdef LAVOURA_UI_HAS_RENDER
            if (decode)
                sprite->texture = LoadTextureFile(file);
#else
            (void)decode;
#endif
            return sprite;
        });
}
} // namespace engine
