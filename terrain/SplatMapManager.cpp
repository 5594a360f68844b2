/*
 * Holds the ground map as one square texture, bound to the terrain material so that paint shows on
 * the ground. Awake settles the side length, then takes the saved map or, failing that, the
 * authored one, and resamples it if needed. Brush requests wait in paintCommands until Update
 * paints them in order and uploads the result once. Before texels change, the registered listeners
 * hear which rows are affected. SaveTextureToBytes writes the raw texels to the same path that
 * TryLoadSavedTexture reads.
 */
#include "terrain/SplatMapManager.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "core/FarmManager.h"
#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/JsonFile.h"
#include "engine/storage/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/Format.h"
#include "engine/ui/Toast.h"
#include "terrain/MapTerrain.h"

using namespace engine;

const std::array<Rgba8, GroundTypes::kCount>& SplatMapManager::TextureIDs = GroundTypes::TextureIDs;
const std::array<std::string, GroundTypes::kCount>& SplatMapManager::TextureNames = GroundTypes::TextureNames;

void SplatMapManager::Reflect(TypeInfo<SplatMapManager>& type)
{
    type.Field("farmManager", &SplatMapManager::farmManager)
        .Field("materialTerrain", &SplatMapManager::materialTerrain)
        .Field("savedTexturePath", &SplatMapManager::savedTexturePath)
        .Field("textureSize", &SplatMapManager::textureSize)
        .Field("terrain", &SplatMapManager::terrain)
        .Field("brushShape", &SplatMapManager::brushShape)
        .Field("originalSplatmap", &SplatMapManager::originalSplatmap);
}

void SplatMapManager::Awake()
{
    Instance = this;
    if (!farmManager)
        farmManager = GetComponent<FarmManager>();

    // The stored preference counts only when it equals an offered side; otherwise 1024 stands.
    // This must be settled before the load below, which passes textureSize to the file reader.
    int wanted = PlayerPrefs::GetInt("MapResolution", 1024);
    textureSize = 1024;
    for (int side : IndexMap::kOfferedSides)
        if (side == wanted)
            textureSize = side;
    if (textureSize != wanted)
        Log::Warning("[SplatMapManager] MapResolution " + std::to_string(wanted) + " is not offered; using 1024");

    // Without an authored map of its own the map uses the ground layout its terrain was built with.
    if (!originalSplatmap)
        if (Renderer* r = terrain.get())
            if (auto* mt = r->GetComponent<MapTerrain>())
                originalSplatmap = mt->groundMap();

    std::shared_ptr<Texture2D> saved = TryLoadSavedTexture();
    if (saved)
    {
        Log::Info(Format("Textura carregada com sucesso ({0}x{1}).", saved->width(), saved->height()));
        if (saved->width() == textureSize && saved->height() == textureSize)
            indexMapTexture = saved;
        else
        {
            // A saved map of another side is resampled instead of dropped, so painted ground
            // survives a change of resolution. The file keeps its old size until the next save.
            indexMapTexture = ResizeTexture(*saved, textureSize, textureSize);
            Log::Info(Format("Textura redimensionada para {0}x{1}", textureSize, textureSize));
        }
    }
    else
    {
        Log::Info("Textura local não encontrada. Usando textura base.");
        if (!originalSplatmap)
        {
            Log::Error("Material não contém uma textura válida em _SplatMap!");
            return;
        }
        indexMapTexture = ResizeTexture(*originalSplatmap, textureSize, textureSize);
    }
    indexMapTexture->filterMode = FilterMode::Bilinear;
    indexMapTexture->wrapMode = TextureWrapMode::Clamp;
    if (materialTerrain)
        materialTerrain->SetTexture("_SplatMap", indexMapTexture);
}

void SplatMapManager::Start()
{
    // The grass trample mask is built from the index map here once the decorative grass exists.
}

void SplatMapManager::OnDestroy()
{
    // A newer manager may have taken Instance in its own Awake, and destroying the older one must
    // not clear that.
    if (Instance.get() == this)
        Instance = nullptr;
}

std::string SplatMapManager::MapName() const
{
    // The name picks the folder for both loading and saving: the farm manager's folder name first,
    // then the scene's name, then a fixed name.
    if (FarmManager* fm = farmManager.get())
        return fm->MapFolderName();
    Scene* scene = gameObject()->scene();
    return scene && !scene->name().empty() ? scene->name() : std::string("Duver Odov");
}

std::string SplatMapManager::SavedFile() const { return Paths::MapFolder(MapName()) + savedTexturePath; }

std::shared_ptr<Texture2D> SplatMapManager::TryLoadSavedTexture() const
{
    // A missing file is the normal case of a map not saved yet, so it returns null without a
    // warning. The error_code overload keeps the check from throwing.
    auto path = Paths::ResolveDataFile(SavedFile());
    std::error_code ec;
    if (!path || !std::filesystem::is_regular_file(*path, ec))
        return nullptr;
    std::ifstream in(*path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open sets the fail bit without the end-of-file bit, so it is caught here and not
    // passed on as an empty map.
    if (!in.good() && !in.eof())
    {
        Log::Warning("[SplatMapManager] Cannot read " + path->string());
        return nullptr;
    }
    return IndexMap::FromFileBytes(bytes, textureSize);
}

std::shared_ptr<Texture2D> SplatMapManager::ResizeTexture(const Texture& source, int width, int height)
{
    // Index maps are square; a blended resize would turn borders into colours that name no ground.
    (void)height;
    return IndexMap::ResizeNearest(source, width);
}

void SplatMapManager::RequestPaint(Vector2 uv, Rgba8 color, int brushWidth, int brushHeight, float rotation)
{
    paintCommands.push_back({uv, color, brushWidth, brushHeight, rotation});
}

// Changes the texels without uploading them; Update calls Apply after its whole batch, and a
// direct caller has to do so itself.
void SplatMapManager::PaintAtUV(Vector2 uv, Rgba8 color, int brushWidth, int brushHeight, float rotationDegrees)
{
    if (!indexMapTexture)
        return;
    PaintCommand command{uv, color, brushWidth, brushHeight, rotationDegrees};
    if (!beforePaint_.empty())
    {
        // The rows are worked out only when someone listens, and the notice goes out before Paint
        // so that listeners can still copy the old texels.
        auto [y0, y1] = IndexMap::PaintRows(*indexMapTexture, command);
        NotifyBeforePaint(y0, y1);
    }
    IndexMap::Paint(*indexMapTexture, command, brushShape);
}

void SplatMapManager::Update()
{
    if (paintCommands.empty())
        return;
    // Later commands paint over earlier ones. A listener must not call RequestPaint from here,
    // since growing the vector would invalidate this loop.
    for (const PaintCommand& c : paintCommands)
        PaintAtUV(c.uv, c.color, c.brushWidth, c.brushHeight, c.rotation);
    // The queue is emptied even without a texture, so requests do not pile up.
    paintCommands.clear();
    if (indexMapTexture)
    {
        indexMapTexture->Apply();
        ++uploads_;
    }
}

const std::string& SplatMapManager::GetSoilNameByUV(Vector2 uv) const
{
    return IndexMap::SoilNameAt(indexMapTexture.get(), uv);
}

Vector2 SplatMapManager::WorldToUV(const Vector3& world) const
{
    Renderer* r = terrain.get();
    return r ? IndexMap::WorldToUV(r->bounds(), world) : Vector2{};
}

int SplatMapManager::AddBeforePaint(RowsListener listener)
{
    // Ids start at 1 and are not reused after a removal, so a stale id cannot remove someone
    // else's listener.
    beforePaint_.emplace_back(++nextListener_, std::move(listener));
    return nextListener_;
}

void SplatMapManager::RemoveBeforePaint(int id)
{
    std::erase_if(beforePaint_, [id](const auto& entry) { return entry.first == id; });
}

void SplatMapManager::NotifyBeforePaint(int yMin, int yMax)
{
    // An empty range, such as rows 5 to 4, means that nothing will change.
    if (yMax < yMin)
        return;
    auto listeners = beforePaint_; // a listener may remove itself
    for (auto& entry : listeners)
        entry.second(yMin, yMax);
}

void SplatMapManager::ClearTexture(const Color& clearColor)
{
    if (!indexMapTexture)
        return;
    // Rows are inclusive, so a height of 1024 is announced as 0 to 1023.
    NotifyBeforePaint(0, indexMapTexture->height() - 1);
    indexMapTexture->Fill(clearColor);
    indexMapTexture->Apply();
}

Routine SplatMapManager::SaveTextureToBytes()
{
    if (!indexMapTexture)
    {
        Log::Warning("Nenhuma textura carregada para salvar.");
        co_return;
    }
    auto path = Paths::ResolveDataFile(SavedFile());
    const auto& raw = indexMapTexture->GetRawTextureData();
    // A path that cannot be resolved counts as a failed write. The view borrows the texture's own
    // bytes, and no frame passes between taking it and writing, so painting cannot slip in.
    bool written =
        path && JsonFile::WriteAtomic(*path, std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
    if (!written)
    {
        Log::Error("[SplatMapManager] Could not write " + SavedFile() + "; the earlier file is kept");
        co_return;
    }
    co_await NextFrame{};
    Toast::Show("Terreno salvo com sucesso!");
}
