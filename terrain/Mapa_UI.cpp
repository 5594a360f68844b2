/*
 * Keeps a readable copy of the splat texture and shows it on the interface image with colour
 * layers switched on or off. GetSplat takes the copy and binds the material whose integers act as
 * switches, SetMaterialPropertie flips one of them, and both end in Show, which filters into a new
 * texture and leaves the copy untouched, so a hidden layer can come back.
 */
#include "terrain/Mapa_UI.h"

#include "crops/PlantManager.h"
#include "engine/runtime/Log.h"

using namespace engine;

void Mapa_UI::Reflect(TypeInfo<Mapa_UI>& type)
{
    type.Field("mapaUI", &Mapa_UI::mapaUI).Field("imageMaterial", &Mapa_UI::imageMaterial);
    type.Method("GetSplat", &Mapa_UI::GetSplat).Method("SetMaterialPropertie", &Mapa_UI::SetMaterialPropertie);
}

void Mapa_UI::GetSplat()
{
    PlantManager* plants = PlantManager::Instance.get();
    if (!plants || !plants->splatMap)
    {
        Log::Warning("Sem a textura de cores do terreno: o mapa fica como está.");
        return;
    }
    copy_ = PlantManager::ConvertRenderTextureToTexture2D(*plants->splatMap);
    if (!imageMaterial)
        imageMaterial = std::make_shared<Material>("Unlit/Color");
    _material = imageMaterial;
    Show();
}

void Mapa_UI::SetMaterialPropertie(const std::string& hash)
{
    Material* m = _material.get();
    if (!m || !m->HasInt(hash))
    {
        Log::Warning("A propriedade '" + hash + "' não existe no material.");
        return;
    }
    // Any nonzero value counts as on and becomes 0; 0 becomes 1.
    m->SetInt(hash, m->GetInt(hash) == 0 ? 1 : 0);
    Show();
}

void Mapa_UI::Show()
{
    Image* image = mapaUI.get();
    if (!image || !copy_)
        return;
    const Material* m = _material.get();
    // A layer is hidden only by an existing property set to 0; a missing material or property
    // leaves it visible.
    auto on = [m](const char* p) { return !m || !m->HasInt(p) || m->GetInt(p) != 0; };
    const bool r = on("_LayerR"), g = on("_LayerG"), b = on("_LayerB");
    auto shown = std::make_shared<Texture2D>(copy_->width(), copy_->height());
    shown->name = "Mapa";
    std::vector<Rgba8> px = copy_->GetPixels32();
    for (Rgba8& p : px)
    {
        p.r = r ? p.r : 0;
        p.g = g ? p.g : 0;
        p.b = b ? p.b : 0;
    }
    shown->SetPixels32(px);
    shown->Apply();
    image->texture = shown;
}
