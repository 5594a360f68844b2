/*
 * Keeps a mask texture over the bounds of targetMeshRenderer, whose first channel tells standing,
 * pressed and grassless ground apart. LoadAtStart builds the mask and hands it to the grass
 * material; until it has run, Update and the stamping calls return without doing anything. After
 * that each Update fades the mask and then stamps the player's position, and other code can stamp
 * more positions through Instance. World positions and brush sizes are turned into mask UV from
 * the renderer's current bounds.
 */
#include "crops/GrassTrampleController.h"

#include <algorithm>

#include "crops/TrampleMask.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "terrain/IndexMap.h"
#include "terrain/SplatMapManager.h"

using namespace engine;

// maskTexture and carry_ are left out because they are runtime state that LoadAtStart makes
// afresh. The names are plain strings, so renaming a member does not rename its entry here.
void GrassTrampleController::Reflect(TypeInfo<GrassTrampleController>& type)
{
    type.Field("brushSize", &GrassTrampleController::brushSize)
        .Field("fadeSpeed", &GrassTrampleController::fadeSpeed)
        .Field("player", &GrassTrampleController::player)
        .Field("targetMeshRenderer", &GrassTrampleController::targetMeshRenderer)
        .Field("grassMaterial", &GrassTrampleController::grassMaterial)
        .Method("LoadAtStart", &GrassTrampleController::LoadAtStart);
}

void GrassTrampleController::Awake() { Instance = this; }

void GrassTrampleController::OnDestroy()
{
    // Another controller may have taken Instance in its own Awake by now, so only the current
    // holder clears it.
    if (Instance.get() == this)
        Instance = nullptr;
}

void GrassTrampleController::LoadAtStart()
{
    Renderer* target = targetMeshRenderer.get();
    if (!target)
        Log::Error("targetMeshRenderer não atribuído em GrassTrampleController!");
    // A missing target is logged but does not stop the method: the mask is still made, and the
    // branch below fills it with standing grass.
    const int size = TrampleMask::kSize;
    maskTexture = std::make_shared<Texture2D>(size, size, TextureFormat::RGBA32);
    maskTexture->name = "GrassTrampleMask";
    maskTexture->wrapMode = TextureWrapMode::Clamp;
    maskTexture->filterMode = FilterMode::Bilinear;
    // carry_ passes from one Fade call to the next, so a new mask must not inherit what the old
    // one left in it.
    carry_ = 0.0f;

    SplatMapManager* ground = SplatMapManager::Instance.get();
    const Texture* index = ground ? ground->indexMapTexture.get() : nullptr;
    Renderer* groundRenderer = ground ? ground->terrain.get() : nullptr;
    std::vector<std::uint8_t>& data = maskTexture->rawData();
    // Only the first byte of each texel holds the grass state, so the loops step by whole texels.
    const auto stride = static_cast<std::size_t>(maskTexture->bytesPerPixel());
    if (!index || !target || !groundRenderer || index->width() <= 0)
    {
        for (std::size_t i = 0; i < data.size(); i += stride)
            data[i] = TrampleMask::kStanding;
    }
    else
    {
        // Each mask texel takes the ground under its centre: grass where the ground is one of the grasses.
        const Bounds area = target->bounds(), groundArea = groundRenderer->bounds();
        const std::vector<Rgba8> texels = index->GetPixels32();
        const int iw = index->width(), ih = index->height();
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                // The half texel moves the sample to the texel's centre. With a 512 m area
                // starting at 0 and a 512-texel mask, texel 0 samples 0.5 m and texel 511 samples
                // 511.5 m.
                const Vector3 world{area.min().x + (static_cast<float>(x) + 0.5f) / size * area.size().x, 0,
                                    area.min().z + (static_cast<float>(y) + 0.5f) / size * area.size().z};
                const Vector2 uv = IndexMap::WorldToUV(groundArea, world);
                // The clamp keeps the lookup inside the map when the target reaches past the
                // ground: a u of 1.0 on a 256-wide map gives 256, which becomes 255.
                const int tx = std::clamp(static_cast<int>(uv.x * static_cast<float>(iw)), 0, iw - 1);
                const int ty = std::clamp(static_cast<int>(uv.y * static_cast<float>(ih)), 0, ih - 1);
                // A negative kind means the colour matches no known ground type; such texels count
                // as having no grass.
                const int kind = GroundTypes::IndexOf(texels[static_cast<std::size_t>(ty * iw + tx)]);
                const bool grass = kind >= 0 && GroundTypes::TextureNames[static_cast<std::size_t>(kind)].find(
                                                    "Grass") != std::string::npos;
                data[(static_cast<std::size_t>(y) * size + static_cast<std::size_t>(x)) * stride] =
                    grass ? TrampleMask::kStanding : TrampleMask::kNone;
            }
    }
    // Byte 3 is alpha in RGBA32; it is made opaque after either way of filling the mask.
    for (std::size_t i = 3; i < data.size(); i += stride)
        data[i] = 255;
    maskTexture->Apply();
    BindMask();
}

// The bounds are copied into the material here and not refreshed by Update, so a target that moves
// or is resized needs LoadAtStart again. World z travels in the vector's second component.
void GrassTrampleController::BindMask()
{
    Material* m = grassMaterial.get();
    Renderer* target = targetMeshRenderer.get();
    if (!m || !target)
        return;
    const Bounds b = target->bounds();
    m->SetVector("_MaskWorldMin", {b.min().x, b.min().z, 0, 0});
    m->SetVector("_MaskWorldMax", {b.max().x, b.max().z, 0, 0});
    m->SetTexture("_MaskTex", maskTexture);
}

Vector2 GrassTrampleController::WorldToMaskUV(const Vector3& world) const
{
    Renderer* target = targetMeshRenderer.get();
    if (!target)
        return {};
    const Bounds b = target->bounds();
    // A flat side divides by 1 instead of 0. With bounds from x = 10 to 110, world x = 35 gives u
    // = 0.25; points outside the bounds give values outside 0 to 1.
    const float w = b.size().x > 0 ? b.size().x : 1.0f, d = b.size().z > 0 ? b.size().z : 1.0f;
    return {(world.x - b.min().x) / w, (world.z - b.min().z) / d};
}

float GrassTrampleController::GetBrushSizeInUV(float size) const
{
    Renderer* target = targetMeshRenderer.get();
    if (!target)
        return 0.0f;
    const Bounds b = target->bounds();
    // One fraction serves both axes, measured on the longer side: a 1.5 m brush on a 100 by 50 m
    // ground gives 0.015.
    const float longest = std::max(b.size().x, b.size().z);
    return longest > 0 ? size / longest : 0.0f;
}

void GrassTrampleController::SendPositionToGrass(const Transform* target)
{
    // Update passes the player unchecked, so a null target has to be harmless here.
    if (target)
        SendPositionToGrass(target->position());
}

void GrassTrampleController::SendPositionToGrass(const Vector3& world)
{
    if (!maskTexture || !targetMeshRenderer.get())
        return;
    // Apply runs only when Stamp reports a change, which spares an update of the texture.
    if (TrampleMask::Stamp(*maskTexture, WorldToMaskUV(world), GetBrushSizeInUV(brushSize)))
        maskTexture->Apply();
}

void GrassTrampleController::Update()
{
    if (!maskTexture || !targetMeshRenderer.get() || !grassMaterial)
        return;
    // Fading comes before stamping, so the spot pressed in this frame is not faded until the next
    // one.
    if (TrampleMask::Fade(*maskTexture, Time::deltaTime, carry_))
        maskTexture->Apply();
    SendPositionToGrass(player.get());
}
