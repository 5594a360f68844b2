/*
 * Keeps the map's splat picture and its plant list, loads and saves both under the map's folder,
 * and draws the plants near the camera. Start fills in missing drawing resources, creates the
 * splat render texture and then loads a saved plant list if there is one. Each Update sorts
 * plantDatas into per-stage lists of matrices for the plants in view and draws each list
 * instanced. When a saved file is missing or refused, the data in memory or the default picture
 * stays in use, and failed writes are logged.
 */
#include "crops/PlantManager.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "core/FarmManager.h"
#include "crops/CropMeshes.h"
#include "crops/CultureStages.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/JsonFile.h"
#include "engine/storage/Paths.h"
#include "engine/text/Format.h"
#include "terrain/MapTerrain.h"

using namespace engine;

namespace
{
/// The whole file, or nothing when it is missing or cannot be read.
std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& file)
{
    auto path = Paths::ResolveDataFile(file);
    std::error_code ec;
    // The error_code overload reports trouble through its result instead of throwing; a directory
    // of that name also counts as no file.
    if (!path || !std::filesystem::is_regular_file(*path, ec))
        return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteFile(const std::string& file, const std::vector<std::uint8_t>& bytes)
{
    auto path = Paths::ResolveDataFile(file);
    // The view carries an explicit length, so zero bytes inside the data do not cut it short. An
    // unresolved path returns false before anything is written.
    return path &&
           JsonFile::WriteAtomic(*path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
} // namespace

void PlantDataRenderer::Reflect(TypeInfo<PlantDataRenderer>& type)
{
    type.Field("plantName", &PlantDataRenderer::plantName)
        .Field("liquidez", &PlantDataRenderer::liquidez)
        .Field("plantMesh", &PlantDataRenderer::plantMesh)
        .Field("stages", &PlantDataRenderer::stages)
        .Field("weeds", &PlantDataRenderer::weeds);
}

void PlantPositionData::Reflect(TypeInfo<PlantPositionData>& type)
{
    type.Field("x", &PlantPositionData::x).Field("y", &PlantPositionData::y).Field("z", &PlantPositionData::z);
}

void PlantData::Reflect(TypeInfo<PlantData>& type)
{
    type.Field("plantName", &PlantData::plantName)
        .Field("curStage", &PlantData::curStage)
        .Field("hasWeed", &PlantData::hasWeed)
        .Field("lastStage", &PlantData::lastStage)
        .Field("plantSize", &PlantData::plantSize)
        .Field("plantPosition", &PlantData::plantPosition)
        .Field("plantRotation", &PlantData::plantRotation);
}

// Runtime state such as splatMap, drawMaterial and the visible lists is not registered; it is
// rebuilt while running.
void PlantManager::Reflect(TypeInfo<PlantManager>& type)
{
    type.Field("textureSize", &PlantManager::textureSize)
        .Field("currentMaterial", &PlantManager::currentMaterial)
        .Field("defaultSplatMap", &PlantManager::defaultSplatMap)
        .Field("terrain", &PlantManager::terrain)
        .Field("terrainLayer", &PlantManager::terrainLayer)
        .Field("plantDataRenderers", &PlantManager::plantDataRenderers)
        .Field("materialCulture", &PlantManager::materialCulture)
        .Field("materialWeed", &PlantManager::materialWeed)
        .Field("distanceView", &PlantManager::distanceView)
        .Field("plantDatas", &PlantManager::plantDatas);
}

void PlantManager::Awake() { Instance = this; }

void PlantManager::OnDestroy()
{
    // A newer manager may already hold Instance, and destroying the old one must not clear it.
    if (Instance.get() == this)
        Instance = nullptr;
}

// drawMaterial is copied first, because MakeSplat later puts the splat texture into
// currentMaterial and the copy should keep the material as it was set up.
void PlantManager::Start()
{
    // The map's files follow the scene's own name (the game state fixes it), so no preference renames it here.
    if (currentMaterial)
        drawMaterial = std::make_shared<Material>(*currentMaterial);
    // This has to happen before CreateSplat, which falls back on defaultSplatMap when no usable
    // picture is saved. A picture that is already assigned wins over the terrain's.
    if (!defaultSplatMap)
        if (Renderer* r = terrain.get())
            if (auto* mt = r->GetComponent<MapTerrain>())
                defaultSplatMap = mt->groundMap();
    // Without a drawing set of its own the list is drawn with the crops' built-in plant and stage atlas.
    if (!plantDataRenderers.plantMesh)
        plantDataRenderers.plantMesh = CropMeshes::Make(false);
    if (!plantDataRenderers.stages)
        plantDataRenderers.stages = CropMeshes::MakeStageAtlas();
    // Comes after the stage atlas is ensured, so there is a texture to hand over; a main texture
    // the material already has is left alone.
    if (materialCulture && !materialCulture->GetTexture("_MainTex"))
        materialCulture->SetTexture("_MainTex", plantDataRenderers.stages);
    // Started before the plant list is loaded, since LoadPlantData reads the splat texture back.
    StartCoroutine(CreateSplat(true));
    // A map saved before comes back with the plants it had then; a new one keeps the scene's list.
    if (ReadFile(PlantDataFile()))
        StartCoroutine(LoadPlantData());
}

// The farm manager's folder comes first, then the scene's name, then a fixed name, so the file
// paths never begin with an empty folder.
std::string PlantManager::MapName() const
{
    if (FarmManager* fm = FarmManager::instance.get())
        return fm->MapFolderName();
    Scene* scene = gameObject()->scene();
    return scene && !scene->name().empty() ? scene->name() : std::string("Duver Odov");
}

// Both paths are built anew on each call, so a change of map name takes effect at the next load or
// save.
std::string PlantManager::SplatFile() const { return MapName() + "/Terrain/Splatmap.png"; }
std::string PlantManager::PlantDataFile() const { return MapName() + "/Terrain/plantData.qxv"; }

// ---- the splat texture ----

std::shared_ptr<Texture2D> PlantManager::LoadSplatMapLocal()
{
    // May return null when there is neither a saved picture nor a default; MakeSplat then skips
    // the copy.
    auto bytes = ReadFile(SplatFile());
    if (!bytes)
        return defaultSplatMap;
    auto tex = std::make_shared<Texture2D>(textureSize, textureSize);
    if (!tex->LoadImage(*bytes))
    {
        Log::Warning("[PlantManager] " + SplatFile() + " is not a picture; the map's own splat picture is used");
        return defaultSplatMap;
    }
    savelocal += "Splatmap.png: " + std::to_string(bytes->size()) + " bytes\n";
    Log::Info("savelocal: " + savelocal);
    return tex;
}

void PlantManager::MakeSplat(bool loadLocal)
{
    // Sizes outside 16 to 8192 fall back to 512, so a textureSize of 0 gives a 512 by 512 target.
    int side = textureSize >= 16 && textureSize <= 8192 ? textureSize : 512;
    splatMap = std::make_shared<RenderTexture>(side, side, 0);
    splatMap->name = "splatMap";
    // The source is taken before currentMaterial's main texture is replaced below; in the other
    // order the new target would be copied onto itself.
    std::shared_ptr<Texture> source;
    if (loadLocal)
        source = LoadSplatMapLocal();
    else if (currentMaterial)
        source = currentMaterial->mainTexture();
    if (source)
        Graphics::Blit(*source, *splatMap);
    Log::Info("Create Splat");
    if (currentMaterial)
    {
        currentMaterial->SetMainTexture(splatMap);
        // The material is given half the side: 512 gives 256 for both values.
        currentMaterial->SetInt("_TexWidth", side / 2);
        currentMaterial->SetInt("_TexHeight", side / 2);
    }
}

Routine PlantManager::CreateSplat(bool loadLocal)
{
    // The work is done before the first wait, so the splat exists once the coroutine has taken its
    // first step.
    MakeSplat(loadLocal);
    co_await NextFrame{};
}

// Returns a new texture of the same size, so encoding or changing it leaves the source untouched.
std::shared_ptr<Texture2D> PlantManager::ConvertRenderTextureToTexture2D(const Texture& rt)
{
    // Every target keeps its CPU image, so a read-back is a copy of it.
    auto out = std::make_shared<Texture2D>(rt.width(), rt.height());
    Graphics::Blit(rt, *out);
    return out;
}

std::shared_ptr<Texture2D> PlantManager::GetSplatmapTexture() const
{
    return splatMap ? ConvertRenderTextureToTexture2D(*splatMap) : nullptr;
}

std::vector<std::uint8_t> PlantManager::GetSplatmap() const
{
    auto tex = GetSplatmapTexture();
    // Without a splat the result is an empty vector, not an encoded blank picture.
    std::vector<std::uint8_t> png = tex ? tex->EncodeToPNG() : std::vector<std::uint8_t>{};
    Log::Info(Format("GetSplatMap: {0}", static_cast<long long>(png.size())));
    return png;
}

bool PlantManager::SaveSplatMapLocal(bool loadLocal)
{
    // loadLocal matters only when no splat exists yet; it then chooses between the saved picture
    // and the material's texture as the starting content.
    if (!splatMap)
        MakeSplat(loadLocal);
    std::vector<std::uint8_t> png = ConvertRenderTextureToTexture2D(*splatMap)->EncodeToPNG();
    if (!WriteFile(SplatFile(), png))
    {
        Log::Error("[PlantManager] Could not write " + SplatFile() + "; the earlier picture is kept");
        return false;
    }
    // Replaced only after the write succeeded, so a failed save leaves the earlier bytes here too.
    terrainSplatSerialized = std::move(png);
    return true;
}

// ---- the legacy plant list ----

Routine PlantManager::SavePlantData()
{
    // The list is written after the wait, so changes made to plantDatas in between are saved as
    // well.
    co_await NextFrame{};
    WritePlantData();
}

bool PlantManager::WritePlantData()
{
    if (!WriteFile(PlantDataFile(), PlantDataStream::Write(plantDatas)))
    {
        Log::Error("[PlantManager] Could not write " + PlantDataFile() + "; the earlier file is kept");
        return false;
    }
    Log::Info("Plant data saved.");
    return true;
}

// Each early exit comes before plantDatas is touched, so a missing or refused file leaves the
// current list whole.
Routine PlantManager::LoadPlantData()
{
    auto bytes = ReadFile(PlantDataFile());
    if (!bytes)
    {
        savelocal += "Nao existe o arquivo!\n";
        co_return;
    }
    std::string error;
    auto plants = PlantDataStream::Read(*bytes, error);
    if (!plants)
    {
        Log::Warning("[PlantManager] " + PlantDataFile() + " refused: " + error + "; the plant list is unchanged");
        co_return;
    }
    // The stored stages are kept: setting every plant to one stage would lose them at the next save.
    plantDatas = std::move(*plants);
    // Encodes the splat as it is now, not the file on disk; it is empty if no splat has been
    // created.
    terrainSplatSerialized = GetSplatmap();
    savelocal += Format("plantDatas loaded: {0}", static_cast<long long>(plantDatas.size()));
    Log::Info(Format("Plant data loaded. {0}", static_cast<long long>(plantDatas.size())));
}

Routine PlantManager::LoadPlantDataLocalStorage() { co_await LoadPlantData(); }

// Returns the next stage but does not store it in curStage; that is left to the caller. An invalid
// index or a plant already at its last stage gets its stage back unchanged.
int PlantManager::IncreaseCurStage(int stage, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= plantDatas.size())
        return stage;
    PlantData& p = plantDatas[static_cast<std::size_t>(index)];
    if (p.lastStage)
        return stage;
    // Stages run in groups of four and the flag is set on the step into the fourth: stage 2
    // returns 3 and stage 6 returns 7, both with lastStage set, while stage 1 returns 2 without
    // it.
    p.lastStage = (stage & 3) == 2;
    return stage + 1;
}

// Fills out with one matrix per drawn plant, grouped by stage, with weedy plants also in a list of
// their own. The lists are emptied first, so the same object can be reused every frame.
void PlantManager::SelectVisiblePlants(const std::vector<PlantData>& plants, const Frustum& frustum,
                                       const Vector3& cameraPos, float distanceView, VisiblePlants& out)
{
    out.weeds.clear();
    for (auto& s : out.stages)
        s.clear();
    // Planes with unit normals, so the margin is in metres.
    Vector4 planes[6];
    for (int i = 0; i < 6; ++i)
    {
        const Vector4& p = frustum.planes[i];
        float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        // The plane (0, 2, 0, 4) becomes (0, 1, 0, 2). A plant at y = -2.8 is then 0.8 m outside
        // and kept, whereas the unscaled value of -1.6 would have dropped it. A plane without a
        // normal is left as it is to avoid dividing by zero.
        planes[i] = len > 0.0f ? Vector4(p.x / len, p.y / len, p.z / len, p.w / len) : p;
    }
    // Comparing squares saves a square root per plant; a plant exactly at distanceView is still
    // drawn.
    const float maxSq = distanceView * distanceView;
    for (const PlantData& p : plants)
    {
        // A negative stage hides the plant and its weeds, and keeps the index into out.stages from
        // going below zero.
        if (p.curStage < 0)
            continue;
        Vector3 pos = p.plantPosition.ToVector3();
        if ((pos - cameraPos).sqrMagnitude() > maxSq)
            continue;
        bool inside = true;
        // Only the plant's position is tested, not its mesh, so a margin of 1 m keeps plants just
        // past the edge from vanishing while part of them is still in view.
        for (const Vector4& pl : planes)
            if (pl.w + pl.x * pos.x + pl.y * pos.y + pl.z * pos.z < -1.0f)
            {
                inside = false;
                break;
            }
        if (!inside)
            continue;
        Matrix4x4 m = Matrix4x4::TRS(pos, Quaternion::Euler(p.plantRotation.ToVector3()), p.plantSize.ToVector3());
        // A weedy plant goes into both lists with the same matrix. One with a stage above 15 has
        // no stage list, so it appears only if it has weeds.
        if (p.hasWeed)
            out.weeds.push_back(m);
        if (p.curStage <= 15)
            out.stages[static_cast<std::size_t>(p.curStage)].push_back(m);
    }
}

// Expects a stage from 0 to 15 for crops or -2 for the weed list; empty lists cost no draw call.
void PlantManager::DrawStage(const std::vector<Matrix4x4>& transforms, int stage)
{
    const auto& mesh = plantDataRenderers.plantMesh;
    if (!mesh || transforms.empty())
        return;
    // -2 lies outside the range and so takes the zero offset, without asking CultureStages for a
    // stage it may not know.
    Vector2 o = stage >= -1 && stage <= 15 ? CultureStages::GetMaterialStageOffset(stage) : Vector2{};
    cropBlock_.SetVector("_Offset", {o.x, o.y, 0.0f, 0.0f});
    Graphics::DrawMeshInstanced(mesh, 0, materialCulture, transforms, &cropBlock_, false, gameObject()->layer);
    weedBlock_.SetVector("_Offset", {0.0f, 0.0f, 0.0f, 0.0f});
    // Weeds are the mesh's second submesh, drawn only for the weed list and only when the mesh has
    // one.
    if (stage == -2 && mesh->subMeshCount() > 1)
        Graphics::DrawMeshInstanced(mesh, 1, materialWeed, transforms, &weedBlock_, false, gameObject()->layer);
}

void PlantManager::Update()
{
    // Pressing O saves both files: the plant list from a coroutine that waits first, the splat
    // picture at once within this frame.
    if (Input::GetKeyDown(KeyCode::O))
    {
        StartCoroutine(SavePlantData());
        SaveSplatMapLocal(true);
    }
    Camera* cam = Camera::main();
    if (!cam || plantDatas.empty())
        return;
    // Projection times view maps world space to clip space, so the planes come out in world space
    // and can be tested against plant positions directly.
    Frustum f = Frustum::FromMatrix(cam->projectionMatrix() * cam->worldToCameraMatrix());
    SelectVisiblePlants(plantDatas, f, cam->transform()->position(), distanceView, visible_);
    DrawStage(visible_.weeds, -2);
    // The 16 lists match the stages 0 to 15 that SelectVisiblePlants accepts; the two bounds must
    // change together.
    for (int s = 0; s < 16; ++s)
        DrawStage(visible_.stages[static_cast<std::size_t>(s)], s);
}
