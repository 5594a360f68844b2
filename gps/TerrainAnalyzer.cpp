/*
 * Finds the fields of a terrain texture and offers them as map buttons. AnalyzeMap first tries the
 * map's cache file; failing that, it builds a colour mask and runs a FieldScan over it, both
 * spread over frames, then writes the cache. Either way the result lands in fields and
 * terrainPoints, and CreateLabels builds buttons that pass the chosen number to FarmGPS. The
 * splatmap should be set before loading, since its size decides which cached pixels are accepted.
 */
#include "gps/TerrainAnalyzer.h"

#include "core/FarmManager.h"
#include "crops/PlantManager.h"
#include "engine/runtime/Log.h"
#include "engine/storage/Paths.h"
#include "engine/storage/SaveFile.h"
#include "engine/text/Format.h"
#include "gps/FarmGPSBytes.h"
#include "gps/FieldButtons.h"

using namespace engine;

void FieldData::Reflect(TypeInfo<FieldData>& type)
{
    type.Field("id", &FieldData::id).Field("coords", &FieldData::coords);
}

void FieldList::Reflect(TypeInfo<FieldList>& type) { type.Field("fields", &FieldList::fields); }

void TerrainAnalyzer::Reflect(TypeInfo<TerrainAnalyzer>& type)
{
    type.Field("_terrainMaterial", &TerrainAnalyzer::_terrainMaterial)
        .Field("targetColors", &TerrainAnalyzer::targetColors)
        .Field("colorThreshold", &TerrainAnalyzer::colorThreshold)
        .Field("gps", &TerrainAnalyzer::gps)
        .Field("terrainRawImage", &TerrainAnalyzer::terrainRawImage)
        .Field("fieldButtonTemplate", &TerrainAnalyzer::fieldButtonTemplate)
        .Field("terrainSize", &TerrainAnalyzer::terrainSize)
        .Field("buttonLegend", &TerrainAnalyzer::buttonLegend)
        .Field("legendImage", &TerrainAnalyzer::legendImage)
        .Field("gpsBuyServiceAnalizerImage", &TerrainAnalyzer::gpsBuyServiceAnalizerImage)
        .Field("gpsLoadLocalAnalizerImage", &TerrainAnalyzer::gpsLoadLocalAnalizerImage)
        .Field("sliceSeconds", &TerrainAnalyzer::sliceSeconds)
        .Field("lockstepSlicePixels", &TerrainAnalyzer::lockstepSlicePixels)
        .Method("CreateLabels", &TerrainAnalyzer::CreateLabels);
}

void TerrainAnalyzer::Start()
{
    if (!gps)
        gps = GetComponent<FarmGPS>();
}

// The name picks both the cache folder and the key inside the file, so saving and loading must see
// the same one.
std::string TerrainAnalyzer::MapName() const
{
    FarmManager* fm = FarmManager::instance.get();
    return fm ? fm->currentMapName : std::string("Duver Odov");
}

std::string TerrainAnalyzer::defaultJsonPath() const { return Paths::MapFolder(MapName()) + "fields_gps_cache.json"; }

Routine TerrainAnalyzer::AnalyzeMap()
{
    if (busy())
    {
        Log::Warning("GPS: um levantamento já está em andamento; o novo pedido foi recusado");
        co_return;
    }
    auto token = std::make_shared<char>();
    // The token is a local of the coroutine, so its own reference goes on every way out, including
    // a routine destroyed while waiting, with no reset beside each co_return.
    busy_ = token;
    const std::string path = defaultJsonPath();
    // A missing or refused cache falls through to the scan, which saves over the same path at its
    // end.
    if (SaveFile::FileExists(path) && LoadFieldsFromJson(path))
        co_return;
    // Holding its own reference keeps this texture alive across the waits, even if splatmap is
    // replaced meanwhile.
    std::shared_ptr<Texture2D> map = splatmap;
    if (!map || map->width() <= 0 || map->height() <= 0)
    {
        Log::Error("GPS: sem textura do terreno para analisar");
        co_return;
    }
    const int W = map->width(), H = map->height();
    const std::size_t n = static_cast<std::size_t>(W) * static_cast<std::size_t>(H);
    gps::LazyBuffer<std::uint8_t> mask(n);
    for (int y = 0; y < H;)
    {
        gps::SliceBudget budget = gps::SliceBudget::ForFrame(sliceSeconds, lockstepSlicePixels);
        // The budget is charged and tested per whole row, so a slice never stops inside one and y
        // alone is enough to resume.
        for (; y < H && !budget.spent(); ++y)
        {
            for (int x = 0; x < W; ++x)
                mask[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * W] =
                    IsAnyTargetColorMatch(map->GetPixel(x, y)) ? 1 : 0;
            budget.Spend(W);
        }
        if (y < H)
            co_await NextFrame{};
    }
    gps::ScanRules rules;
    rules.neighbours = gps::Neighbours::Four;
    rules.columnsOuter = true;
    rules.minPixels = 1500;
    // A region of exactly 1500 pixels is dropped; 1501 is kept.
    rules.strictlyMore = true;
    // The scan keeps a bare pointer into mask, so mask must outlive it; both live in the coroutine
    // frame and mask, declared first, is destroyed last.
    auto scan = std::make_unique<gps::FieldScan>(mask.data(), W, H, rules);
    for (;;)
    {
        gps::SliceBudget budget = gps::SliceBudget::ForFrame(sliceSeconds, lockstepSlicePixels);
        if (scan->Run(budget))
            break;
        co_await NextFrame{};
    }
    // Members change only once the scan has ended, so readers see the earlier fields during the
    // waits.
    fields = std::move(scan->table);
    visited = std::move(scan->visited);
    currentFieldID = scan->currentFieldID;
    terrainPoints.clear();
    for (const gps::Field& f : fields.fields)
        terrainPoints.push_back(static_cast<int>(f.count));
    Log::Info(Format("Detected {0} fields.", fields.count()));
    SaveFieldsJson(path);
    CreateLabels();
}

// Builds into a local table and swaps it in at the end, so a refused cache leaves fields and
// terrainPoints as they were. visited and currentFieldID are not touched by a load.
bool TerrainAnalyzer::LoadFieldsFromJson(const std::string& jsonPath)
{
    const std::string path = jsonPath.empty() ? defaultJsonPath() : jsonPath;
    if (!SaveFile::FileExists(path))
    {
        Log::Warning("Arquivo de cache não encontrado em: " + path);
        return false;
    }
    FieldList list;
    if (!SaveFile::Load(path, MapName() + "_FieldList", list))
    {
        Log::Warning("GPS: o cache " + path + " não tem a lista de campos deste mapa");
        return false;
    }
    gps::FieldTable table;
    PlantManager* plants = PlantManager::Instance.get();
    // With neither a splatmap nor a PlantManager the size is 0 × 0, and any field with pixels gets
    // the cache refused.
    table.width = splatmap ? splatmap->width() : plants ? plants->textureSize : 0;
    table.height = splatmap ? splatmap->height() : plants ? plants->textureSize : 0;
    std::vector<int> counts;
    for (const FieldData& f : list.fields)
    {
        if (f.coords.empty())
        {
            // No pixels would give a centre of 0 / 0.
            Log::Warning(Format("GPS: o campo {0} do cache não tem pixels e foi ignorado", f.id));
            continue;
        }
        // One pixel outside the map rejects the whole cache, unlike an empty field, which is just
        // skipped.
        if (!table.AddFromCoords(f.id, f.coords))
        {
            Log::Warning(Format("GPS: o cache {0} tem pixels do campo {1} fora do mapa de {2} x {3}; cache recusado",
                                path, f.id, table.width, table.height));
            return false;
        }
    }
    // Counted after the loop because a repeated number replaces its field in place; counting per
    // entry would leave terrainPoints longer than fields.
    for (const gps::Field& f : table.fields)
        counts.push_back(static_cast<int>(f.count));
    fields = std::move(table);
    terrainPoints = std::move(counts);
    Log::Info(Format("Carregado {0} campos do cache ({1}).", fields.count(), path));
    CreateLabels();
    return true;
}

// Expands pixel indices to (x, y) pairs, the form AddFromCoords takes back on load.
void TerrainAnalyzer::SaveFieldsJson(const std::string& jsonPath)
{
    const std::string path = jsonPath.empty() ? defaultJsonPath() : jsonPath;
    FieldList list;
    for (const gps::Field& f : fields.fields)
        list.fields.push_back({f.id, fields.Coords(f)});
    if (SaveFile::Save(path, MapName() + "_FieldList", list))
        Log::Info("Campos salvos em: " + path);
}

void TerrainAnalyzer::CreateLabels()
{
    PlantManager* plants = PlantManager::Instance.get();
    terrainSize = plants ? Vector2{static_cast<float>(plants->textureSize), static_cast<float>(plants->textureSize)}
                         : Vector2{static_cast<float>(fields.width), static_cast<float>(fields.height)};
    // The handler captures this Ref by value and resolves it at each click, doing nothing when it
    // yields null.
    Ref<FarmGPS> target(gps.get() ? gps.get() : GetComponent<FarmGPS>());
    gps::CreateFieldButtons(terrainRawImage.get(), fieldButtonTemplate.get(),
                            plants ? plants->GetSplatmapTexture() : splatmap, fields, terrainSize.x,
                            [target](int id)
                            {
                                if (FarmGPS* p = target.get())
                                {
                                    // Set first, since LoadLinesOnSelectedField takes no argument
                                    // to tell it the field.
                                    p->selectedFieldID = id;
                                    p->LoadLinesOnSelectedField();
                                }
                            });
}
