#pragma once
#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

/// The map screen's image: the terrain colour splat texture, whose layers interface toggles switch through
/// the image's material. The integer properties "_LayerR", "_LayerG" and "_LayerB" show or hide the
/// picture's red, green and blue layers; others are kept and toggled without changing the picture.
class Mapa_UI : public engine::Behaviour
{
    ENGINE_COMPONENT(Mapa_UI, engine::Behaviour)
  public:
    engine::Ref<engine::Image> mapaUI;
    /// The image's material (set in the scene).
    std::shared_ptr<engine::Material> imageMaterial;
    std::shared_ptr<engine::Material> _material;

    static void Reflect(engine::TypeInfo<Mapa_UI>& type);
    void GetSplat();
    void SetMaterialPropertie(const std::string& hash);
    /// The newest read-back copy of the splat texture.
    const std::shared_ptr<engine::Texture2D>& splatCopy() const { return copy_; }

  private:
    void Show();
    std::shared_ptr<engine::Texture2D> copy_;
};
