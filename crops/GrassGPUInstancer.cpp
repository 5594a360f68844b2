/*
 * Scatters grass blades over a target mesh, splits them into squares with one instance buffer
 * each, and draws the squares near the camera. Awake only publishes the instance, so a caller has
 * to start the build through LoadStart or ReloadGrass. LoadStart loads the trample mask, scatters
 * the blades, fills the buffers and sets the material's values; Update then only culls and
 * submits. chunks_ and instanceCount belong together: a build replaces both, Release empties both,
 * and Update draws nothing while they are empty.
 */
#include "crops/GrassGPUInstancer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/runtime/Log.h"
#include "engine/text/Format.h"
#include "engine/text/Random.h"
#include "terrain/GroundTypes.h"
#include "terrain/IndexMap.h"
#include "terrain/SplatMapManager.h"

using namespace engine;

void GrassGPUInstancer::Reflect(TypeInfo<GrassGPUInstancer>& type)
{
    type.Field("grassTrampleController", &GrassGPUInstancer::grassTrampleController)
        .Field("targetMeshRenderer", &GrassGPUInstancer::targetMeshRenderer)
        .Field("grassQuad", &GrassGPUInstancer::grassQuad)
        .Field("grassMaterial", &GrassGPUInstancer::grassMaterial)
        .Field("grassPerSquareMeter", &GrassGPUInstancer::grassPerSquareMeter)
        .Field("radius", &GrassGPUInstancer::radius)
        .Field("grassScale", &GrassGPUInstancer::grassScale)
        .Field("grassRotation", &GrassGPUInstancer::grassRotation)
        .Field("heightOffset", &GrassGPUInstancer::heightOffset)
        .Method("LoadStart", &GrassGPUInstancer::LoadStart)
        .Method("ReloadGrass", &GrassGPUInstancer::ReloadGrass);
}

void GrassGPUInstancer::Awake() { Instance = this; }

void GrassGPUInstancer::OnDestroy()
{
    Release();
    // Instance is cleared only if it still points here, so destroying an old component does not
    // unhook a newer one.
    if (Instance.get() == this)
        Instance = nullptr;
}

void GrassGPUInstancer::Release()
{
    chunks_.clear();
    instanceCount = 0;
}

void GrassGPUInstancer::ReloadGrass()
{
    // Released first because LoadStart returns early without a target mesh; the old blades would
    // otherwise stay on screen.
    Release();
    LoadStart();
}

namespace
{
/// Whether the ground under a world point is one of the grasses, from the ground-type map (nearest texel).
std::function<bool(const Vector3&)> GrassGround()
{
    SplatMapManager* ground = SplatMapManager::Instance.get();
    Renderer* terrain = ground ? ground->terrain.get() : nullptr;
    // Without a usable ground map the result is an empty std::function. Calling that throws, so
    // whoever uses it has to test it first.
    if (!ground || !terrain || !ground->indexMapTexture || ground->indexMapTexture->width() <= 0)
        return {};
    // The pixels are held by a shared pointer so that copies of the returned function share one
    // array.
    auto texels = std::make_shared<std::vector<Rgba8>>(ground->indexMapTexture->GetPixels32());
    const int w = ground->indexMapTexture->width(), h = ground->indexMapTexture->height();
    const Bounds area = terrain->bounds();
    // The grasses' table colours, found once, so the check per blade is a compare or two.
    std::vector<Rgba8> grasses;
    for (const char* name : {"Grass1", "Grass2", "GrassRock"})
        for (int i = 0; i < GroundTypes::kCount; ++i)
            if (GroundTypes::TextureNames[static_cast<std::size_t>(i)] == name)
                grasses.push_back(GroundTypes::TextureIDs[static_cast<std::size_t>(i)]);
    return [texels, w, h, area, grasses](const Vector3& p)
    {
        const Vector2 uv = IndexMap::WorldToUV(area, p);
        // The clamp catches the far edge: in a map 512 texels wide, uv 0.5 gives texel 256, while
        // uv 1.0 gives 512 and is brought back to 511.
        const int x = std::clamp(static_cast<int>(uv.x * static_cast<float>(w)), 0, w - 1);
        const int y = std::clamp(static_cast<int>(uv.y * static_cast<float>(h)), 0, h - 1);
        const Rgba8 c = (*texels)[static_cast<std::size_t>(y * w + x)];
        return std::any_of(grasses.begin(), grasses.end(),
                           [&](Rgba8 g) { return GroundTypes::CompareColors(c, g, 5); });
    };
}
} // namespace

void GrassGPUInstancer::LoadStart()
{
    if (GrassTrampleController* trample = grassTrampleController.get())
        trample->LoadAtStart();
    Renderer* target = targetMeshRenderer.get();
    const Mesh* mesh = target ? target->drawMesh() : nullptr;
    // Returning here leaves the blades of an earlier build as they were, though the trample mask
    // has already been loaded.
    if (!mesh)
    {
        Log::Warning("GrassGPUInstancer: no target mesh to cover with grass");
        return;
    }
    GrassScatterSettings settings;
    settings.grassPerSquareMeter = grassPerSquareMeter;
    settings.grassRotationX = grassRotation.x;
    settings.grassRotationZ = grassRotation.z;
    settings.heightOffset = heightOffset;
    // The seed is drawn for each build, so a reload scatters the blades anew.
    settings.seed = static_cast<std::uint32_t>(Random::Range(0, 1 << 30));
    settings.keep = GrassGround();
    // Squares of kChunkSize metres, each its own buffer, so only those near the camera are drawn.
    std::vector<GrassSquare> squares = GrassScatter::ScatterIntoSquares(
        mesh->vertices(), mesh->triangles(), target->transform()->localToWorldMatrix(), settings, kChunkSize);
    chunks_.clear();
    chunks_.reserve(squares.size());
    instanceCount = 0;
    for (GrassSquare& square : squares)
    {
        auto buffer = std::make_shared<InstanceBuffer>();
        // The size has to be read before the next line moves the positions out of the square.
        instanceCount += static_cast<int>(square.positions.size());
        buffer->positionScale = std::move(square.positions);
        buffer->rotations = std::move(square.rotations);
        buffer->Apply();
        Bounds bounds = square.bounds;
        bounds.extents += Vector3(1, 1, 1); // the blades' own height and lean
        chunks_.push_back({std::move(buffer), bounds});
    }
    ++builds_;
    Log::Info(Format("Grama: {0} folhas, {1} por m², até {2} m", instanceCount, grassPerSquareMeter, radius));

    // These values are set only at build time. A later change of radius reaches the culling in
    // Update at once, but the material only with the next build.
    if (Material* m = grassMaterial.get())
    {
        // One factor for the whole field and all three axes, so blades keep their proportions: a
        // scale of (1, 2, 1) with factor 1.5 becomes (1.5, 3, 1.5).
        const float f = Random::Range(1.0f, 2.0f);
        m->SetInt("_InstanceCount", instanceCount);
        m->SetFloat("_Radius", radius);
        m->SetVector("_Scale", {grassScale.x * f, grassScale.y * f, grassScale.z * f, 0});
        m->SetFloat("_TrampleRadius", radius);
    }
}

void GrassGPUInstancer::Update()
{
    // Reset before the early return, so chunksDrawn() reads 0 for a frame that draws nothing.
    chunksDrawn_ = 0;
    if (instanceCount <= 0 || chunks_.empty() || !grassQuad || !grassMaterial)
        return;
    Camera* cam = Camera::main();
    // Without a main camera the squares are culled around the world origin.
    const Vector3 eye = cam ? cam->transform()->position() : Vector3::zero();
    for (const Chunk& c : chunks_)
    {
        // Squares wholly beyond the view radius hold no visible blade.
        const Vector3 lo = c.bounds.min(), hi = c.bounds.max();
        // Distance from the eye to the square along x, zero when the eye is within its span: for a
        // square from 0 to 50 and an eye at 60 it is max(-60, 0, 10) = 10. With dz = 15 that makes
        // 100 + 225 = 325, within a radius of 20 (400), so the square is drawn. Height is left
        // out.
        const float dx = std::max({lo.x - eye.x, 0.0f, eye.x - hi.x});
        const float dz = std::max({lo.z - eye.z, 0.0f, eye.z - hi.z});
        if (dx * dx + dz * dz > radius * radius)
            continue;
        Graphics::DrawMeshInstancedProcedural(grassQuad, 0, grassMaterial, c.bounds, c.buffer,
                                              static_cast<int>(c.buffer->positionScale.size()), nullptr, false);
        ++chunksDrawn_;
    }
}
