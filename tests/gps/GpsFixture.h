/*
 * Builds in code the objects that the GPS components need and connects them through their public
 * fields, so a test can press a service and look at the outcome. A test paints a texture with Map,
 * hands it to GpsScene, and calls Service or CachedService, which step the harness until that
 * panel's service has ended. The bytes and cached sets each have their own analyzer, lines, panel
 * and map image, but work on the same ground and share the two service images. The file helpers
 * let a test read or replace what is stored at the snapshot paths.
 */
#pragma once
// A small GPS scene: a ground-type map over a 1000 m terrain, the bytes and cached GPS objects with their
// panel controls on one canvas.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/storage/Paths.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "gps/FarmGPSBytes.h"
#include "gps/GPSLinesBytes.h"
#include "gps/TerrainAnalyzer.h"
#include "gps/TerrainAnalyzerBytes.h"
#include "terrain/GroundTypes.h"
#include "terrain/SplatMapManager.h"

namespace gpstest
{
using namespace engine;

// Picked by position, so these depend on the order of GroundTypes::TextureIDs.
inline const Rgba8 kFieldDirt = GroundTypes::TextureIDs[2];
inline const Rgba8 kGrass1 = GroundTypes::TextureIDs[0];
inline const Rgba8 kAsphalt = GroundTypes::TextureIDs[11];

// Given in map pixels: {10, 20, 30, 5} covers columns 10 to 39 and rows 20 to 24. Boxes should lie
// inside the map, and where two overlap they simply merge, as all are painted in one colour.
struct Box
{
    int x, y, w, h;
};

/// An index map of asphalt with field blocks.
inline std::shared_ptr<Texture2D> Map(int N, const std::vector<Box>& blocks, Rgba8 field = kFieldDirt)
{
    auto t = std::make_shared<Texture2D>(N, N);
    t->Fill(kAsphalt.ToColor());
    for (const Box& b : blocks)
        for (int y = b.y; y < b.y + b.h; ++y)
            for (int x = b.x; x < b.x + b.w; ++x)
                t->SetPixel(x, y, field.ToColor());
    return t;
}

// A file that cannot be opened gives an empty vector, the same as an empty file, so a test that
// cares about the difference must check that the file exists.
inline std::vector<std::uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates the folder first, because an output stream does not make one, and replaces any earlier
// content. The stream is a temporary that closes at the end of the statement, so the bytes can be
// read back straight after the call.
inline void WriteAll(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The RectTransform is added here, so callers add only the component that draws or reacts. The
// canvas passes a null parent; the other controls hang below it.
inline GameObject* UiObject(const std::string& name, Transform* parent, Vector2 size)
{
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    return go;
}

// The pointers refer to objects in the harness's scene; this class does not free them, and they
// are of use only while h lives.
class GpsScene
{
  public:
    engine::testing::Harness h;
    SplatMapManager* ground = nullptr;
    TerrainAnalyzerBytes* analyzer = nullptr;
    GPSLinesBytes* lines = nullptr;
    FarmGPSBytes* panel = nullptr;
    LineRenderer* line = nullptr;
    Image* mapImage = nullptr;
    GameObject* buttonTemplate = nullptr;
    // Handed to the bytes panel and the cached analyzer alike, so a change made to either service
    // image by one set is seen by the other.
    Image* buyImage = nullptr;
    Image* localImage = nullptr;
    Text* marginLabel = nullptr;
    Text* spacingLabel = nullptr;
    GameObject* legend = nullptr;
    Button* legendButton = nullptr;

    TerrainAnalyzer* cachedAnalyzer = nullptr;
    GPSLines* cachedLines = nullptr;
    FarmGPS* cachedPanel = nullptr;
    Image* cachedMapImage = nullptr;

    // The map must not be null, since its width is read below. It should also be square, because
    // that width alone becomes the ground's texture size.
    explicit GpsScene(std::shared_ptr<Texture2D> map)
    {
        Scene& scene = h.NewScene("Mapa");
        // Objects are created and connected inside one batch, which is closed only after the last
        // reference is set.
        scene.OpenBatch();
        GameObject* terrain = GameObject::Create("Terrain");
        terrain->AddComponent<MeshFilter>()->sharedMesh = MeshPrimitives::Plane({1000, 1000});
        auto* renderer = terrain->AddComponent<MeshRenderer>();
        GameObject* gm = GameObject::Create("GroundMap");
        ground = gm->AddComponent<SplatMapManager>();
        ground->terrain = renderer;
        ground->originalSplatmap = map;

        GameObject* canvas = UiObject("Canvas", nullptr, {1280, 720});
        canvas->AddComponent<Canvas>();
        GameObject* image = UiObject("Mapa", canvas->transform(), {400, 300});
        mapImage = image->AddComponent<Image>();
        // The template is a child of the map image, where Buttons looks, so it would be listed for
        // as long as it is active.
        buttonTemplate = UiObject("Botao", image->transform(), {30, 30});
        buttonTemplate->AddComponent<Image>();
        buttonTemplate->AddComponent<Button>();
        // The label sits on a child object, which is why ButtonWithText searches the children for
        // it.
        UiObject("Texto", buttonTemplate->transform(), {30, 30})->AddComponent<Text>();
        buyImage = UiObject("Comprar", canvas->transform(), {40, 40})->AddComponent<Image>();
        localImage = UiObject("Local", canvas->transform(), {40, 40})->AddComponent<Image>();
        marginLabel = UiObject("Margem", canvas->transform(), {40, 40})->AddComponent<Text>();
        spacingLabel = UiObject("Espaco", canvas->transform(), {40, 40})->AddComponent<Text>();
        legend = UiObject("Legenda", canvas->transform(), {40, 40});
        legend->AddComponent<Image>();
        GameObject* lb = UiObject("BotaoLegenda", canvas->transform(), {40, 40});
        lb->AddComponent<Image>();
        legendButton = lb->AddComponent<Button>();

        GameObject* gps = GameObject::Create("GPS");
        analyzer = gps->AddComponent<TerrainAnalyzerBytes>();
        lines = gps->AddComponent<GPSLinesBytes>();
        panel = gps->AddComponent<FarmGPSBytes>();
        line = GameObject::Create("Linha", gps->transform())->AddComponent<LineRenderer>();
        lines->lineRenderer = line;
        panel->terrainRawImage = mapImage;
        panel->fieldButtonTemplate = buttonTemplate;
        panel->gpsBuyServiceAnalizerImage = buyImage;
        panel->gpsLoadLocalAnalizerImage = localImage;
        panel->labelGPSMarginValue = marginLabel;
        panel->labelGPSDistanceValue = spacingLabel;
        panel->legendImage = legend;
        panel->buttonLegend = legendButton;

        GameObject* cached = GameObject::Create("GPS Cache");
        cachedAnalyzer = cached->AddComponent<TerrainAnalyzer>();
        cachedLines = cached->AddComponent<GPSLines>();
        cachedPanel = cached->AddComponent<FarmGPS>();
        cachedLines->lineRenderer = GameObject::Create("Linha", cached->transform())->AddComponent<LineRenderer>();
        GameObject* cimage = UiObject("MapaCache", canvas->transform(), {256, 256});
        cachedMapImage = cimage->AddComponent<Image>();
        GameObject* ctemplate = UiObject("BotaoCache", cimage->transform(), {30, 30});
        ctemplate->AddComponent<Button>();
        UiObject("Texto", ctemplate->transform(), {30, 30})->AddComponent<Text>();
        // In the cached set the map image, template and service images go to the analyzer, whereas
        // in the bytes set they go to the panel.
        cachedAnalyzer->terrainRawImage = cachedMapImage;
        cachedAnalyzer->fieldButtonTemplate = ctemplate;
        cachedAnalyzer->gpsBuyServiceAnalizerImage = buyImage;
        cachedAnalyzer->gpsLoadLocalAnalizerImage = localImage;
        scene.CloseBatch();
        // The map as given, at its own size.
        ground->textureSize = map->width();
        // The ground gets the caller's own texture, not a copy, so pixels a test changes later
        // through its pointer are changed here too.
        ground->indexMapTexture = map;
        // Runs one frame, so a test starts with a scene that has already been stepped once.
        h.Step();
    }

    // The folder and file name are joined without a separator, so MapFolder's result has to end in
    // one.
    std::string SnapshotPath() const { return Paths::MapFolder("Duver Odov") + "fields_gps_cache.bytes"; }
    std::string BackupPath() const { return Paths::MapFolder("Duver Odov") + "fields_gps_cache_temp.bytes"; }

    /// Runs a service press of the bytes panel to its end; the frames it took.
    int Service(bool buy)
    {
        panel->SetSplat(buy);
        return h.StepUntil([this] { return !panel->serviceRunning(); });
    }
    // Waits for the cached panel alone; a service still running on the bytes panel does not hold
    // it up.
    int CachedService(bool buy)
    {
        cachedPanel->SetSplat(buy);
        return h.StepUntil([this] { return !cachedPanel->serviceRunning(); });
    }

    // Looks at direct children only and keeps their order. Objects marked for destruction can
    // still be children, so they are left out, or buttons on their way out would be counted with
    // the current ones.
    std::vector<GameObject*> Buttons(Image* image) const
    {
        std::vector<GameObject*> out;
        for (Transform* c : image->transform()->children())
            if (c->gameObject()->activeSelf() && !c->gameObject()->destroyPending())
                out.push_back(c->gameObject());
        return out;
    }
    // The whole label must match, so "1" does not find "10". The first match wins, buttons without
    // a Text are passed over, and null means there is none.
    GameObject* ButtonWithText(Image* image, const std::string& text) const
    {
        for (GameObject* b : Buttons(image))
            if (Text* t = b->GetComponentInChildren<Text>(true); t && t->text == text)
                return b;
        return nullptr;
    }
};
} // namespace gpstest
