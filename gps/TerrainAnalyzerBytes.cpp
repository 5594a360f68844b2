/*
 * Surveys the fields of the ground-type map in routines that spread the work over frames.
 * TakeSnapshot copies the live index map row by row into a file and leaves the same pixels in
 * written_; Analyse takes those pixels, or reads the file, turns them into a mask and scans it
 * into the fields table, from which CreateLabels makes the buttons. CreateGPSMapLocalData runs
 * both steps and AnalyzeMapFromBytes only the second. The steps report through outcome_, and busy_
 * keeps a second survey from starting while one runs.
 */
#include "gps/TerrainAnalyzerBytes.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/FarmManager.h"
#include "engine/runtime/Log.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/Paths.h"
#include "engine/text/Format.h"
#include "gps/FarmGPSBytes.h"
#include "gps/FieldButtons.h"
#include "terrain/SplatMapManager.h"

using namespace engine;
namespace fs = std::filesystem;

void TerrainAnalyzerBytes::Reflect(TypeInfo<TerrainAnalyzerBytes>& type)
{
    type.Field("gps_cache_name", &TerrainAnalyzerBytes::gps_cache_name)
        .Field("gps_cache_name_temp", &TerrainAnalyzerBytes::gps_cache_name_temp)
        .Field("gps", &TerrainAnalyzerBytes::gps)
        .Field("mapSize", &TerrainAnalyzerBytes::mapSize)
        .Field("minFieldSize", &TerrainAnalyzerBytes::minFieldSize)
        .Field("allowedColors", &TerrainAnalyzerBytes::allowedColors)
        .Field("sliceSeconds", &TerrainAnalyzerBytes::sliceSeconds)
        .Field("lockstepSlicePixels", &TerrainAnalyzerBytes::lockstepSlicePixels)
        .Method("CreateLabels", &TerrainAnalyzerBytes::CreateLabels);
}

// The last component to wake takes Instance over from an earlier one.
void TerrainAnalyzerBytes::Awake() { Instance = this; }

void TerrainAnalyzerBytes::Start()
{
    if (!gps)
        gps = GetComponent<FarmGPSBytes>();
}

void TerrainAnalyzerBytes::OnDestroy()
{
    // Clears Instance only while it still points here, so destroying an older component leaves its
    // successor registered.
    if (Instance.get() == this)
        Instance = nullptr;
}

std::string TerrainAnalyzerBytes::defaultJsonPath() const
{
    // SnapshotPath appends the file name to this string as it stands, so the folder has to end
    // with a separator.
    FarmManager* fm = FarmManager::instance.get();
    return Paths::MapFolder(fm ? fm->currentMapName : std::string("Duver Odov"));
}

bool TerrainAnalyzerBytes::RefusedWhileBusy()
{
    // busy_ only watches the token in the running routine's frame. When that frame ends or is
    // destroyed the token goes with it, so no exit has to reset a flag.
    if (!busy())
        return false;
    Log::Warning("GPS: um levantamento já está em andamento; o novo pedido foi recusado");
    outcome_ = SurveyOutcome::Refused;
    return true;
}

gps::SliceBudget TerrainAnalyzerBytes::Slice() const
{
    return gps::SliceBudget::ForFrame(sliceSeconds, lockstepSlicePixels);
}

Routine TerrainAnalyzerBytes::CreateGPSMapLocalData()
{
    if (RefusedWhileBusy())
        co_return;
    // Held by the routine's frame: a routine stopped with its owner frees the analyzer too.
    auto token = std::make_shared<char>();
    busy_ = token;
    co_await TakeSnapshot();
    // TakeSnapshot returns nothing, so its result is read from outcome_. After a failed snapshot
    // the analysis is skipped, even if an older file is still there.
    if (outcome_ == SurveyOutcome::Done)
    {
        co_await Analyse();
        if (outcome_ == SurveyOutcome::Done)
            Log::Info("Mapa analisado!");
    }
}

Routine TerrainAnalyzerBytes::AnalyzeMapFromBytes()
{
    if (RefusedWhileBusy())
        co_return;
    auto token = std::make_shared<char>(); // held by the routine's frame
    busy_ = token;
    co_await Analyse();
}

Routine TerrainAnalyzerBytes::TakeSnapshot()
{
    SplatMapManager* ground = SplatMapManager::Instance.get();
    if (!ground || !ground->indexMapTexture)
    {
        Log::Error("GPS: sem mapa de tipos de solo para o levantamento");
        outcome_ = SurveyOutcome::NoMap;
        co_return;
    }
    splatmap = ground->indexMapTexture;
    mapSize = ground->textureSize;
    const int N = mapSize;
    const std::string path = SnapshotPath();
    // A side of zero or less is refused here too, before N is used as a buffer size, and is
    // reported as NotWritten.
    if (N <= 0 || DataFolderLock::Blocks(path))
    {
        Log::Error("GPS: o mapa de cores não pode ser gravado em " + path);
        outcome_ = SurveyOutcome::NotWritten;
        co_return;
    }
    std::error_code ec;
    // The error code is not tested here: without the folder, fopen below fails and that ends the
    // survey.
    fs::create_directories(fs::path(path).parent_path(), ec);
    static int writes = 0;
    // The process id and the counter give each write its own name, for example path + ".812-3.tmp"
    // for the third write of process 812. The old snapshot stays in place until the rename.
    const std::string temporary = path + "." + std::to_string(::getpid()) + "-" + std::to_string(++writes) + ".tmp";
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(temporary.c_str(), "wb"), &std::fclose);
    if (!file)
    {
        Log::Error("GPS: o mapa de cores não pode ser gravado em " + path);
        outcome_ = SurveyOutcome::NotWritten;
        co_return;
    }

    // The snapshot is the map as it was when the survey began: rows a paint is about to change are copied
    // first, so the rows sampled on later frames read them unchanged.
    auto sampler = std::make_shared<gps::SnapshotSampler>(splatmap, N);
    // Its destructor also runs when the routine is stopped between frames, so the paint callback
    // does not stay registered after the survey is gone.
    struct Listening
    {
        Ref<SplatMapManager> ground;
        int id;
        ~Listening()
        {
            if (SplatMapManager* g = ground.get())
                g->RemoveBeforePaint(id);
        }
    } listening{ground, ground->AddBeforePaint([sampler](int y0, int y1) { sampler->FreezeRows(y0, y1); })};
    // Both factors are widened before multiplying: a side of 65536 gives 4294967296 entries, too
    // many for an int.
    gps::LazyBuffer<Rgba8> snapshot(static_cast<std::size_t>(N) * static_cast<std::size_t>(N));
    bool ok = !snapshot.empty();
    while (ok && !sampler->done())
    {
        gps::SliceBudget budget = Slice();
        while (ok && !sampler->done() && !budget.spent())
        {
            // Rows lie one after another, so with N = 1024 row 3 starts at entry 3072. The address
            // is taken before SampleRow moves the sampler on.
            Rgba8* row = snapshot.data() + static_cast<std::size_t>(sampler->rowsDone()) * N;
            sampler->SampleRow(row);
            ok =
                std::fwrite(row, sizeof(Rgba8), static_cast<std::size_t>(N), file.get()) == static_cast<std::size_t>(N);
            budget.Spend(N);
        }
        if (ok && !sampler->done())
            co_await NextFrame{};
    }
    if (SplatMapManager* g = listening.ground.get())
        g->RemoveBeforePaint(listening.id);
    // With the reference cleared, the destructor finds no manager and does not remove the same id
    // twice.
    listening.ground = nullptr;
    // No fsync: a survey can always be bought again, and a cut-short file fails the size check.
    ok = ok && std::fflush(file.get()) == 0;
    // release() comes first so that the unique_ptr cannot close the file again. fclose stands left
    // of && and therefore runs even after a failed write.
    ok = std::fclose(file.release()) == 0 && ok;
    if (ok)
    {
        // The file gets its final name only once it is complete and closed, so a reader of path
        // never meets a half-written snapshot.
        fs::rename(temporary, path, ec);
        ok = !ec;
    }
    if (!ok)
    {
        fs::remove(temporary, ec);
        Log::Error("GPS: o mapa de cores não pode ser gravado em " + path);
        outcome_ = SurveyOutcome::NotWritten;
        co_return;
    }
    Log::Info("Mapa de cores exportado para: " + path);
    written_ = std::move(snapshot);
    // The side is kept with the pixels so that Analyse can tell whether they still fit the map.
    writtenSide_ = N;
    outcome_ = SurveyOutcome::Done;
}

Routine TerrainAnalyzerBytes::Analyse()
{
    // Without a live ground manager, mapSize keeps its configured value and the stored file is
    // checked against that.
    if (SplatMapManager* ground = SplatMapManager::Instance.get())
        mapSize = ground->textureSize;
    const int N = mapSize;
    const std::string path = SnapshotPath();
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
    {
        Log::Error("Arquivo bytes não encontrado!");
        // After a snapshot outcome_ already reads Done, so each failing exit of this routine has
        // to overwrite it.
        outcome_ = SurveyOutcome::NoSnapshot;
        written_ = {};
        co_return;
    }
    co_await WaitForSeconds(0.25f);
    // A side that is not positive gives zero entries, which is rejected below; otherwise an empty
    // file would pass the length check.
    const std::size_t entries = N > 0 ? static_cast<std::size_t>(N) * static_cast<std::size_t>(N) : 0;
    const auto length = fs::file_size(path, ec);
    // Each entry takes four bytes: a side of 1024 needs exactly 4194304. The length is asked for
    // after the wait, so a file that vanished meanwhile shows up in ec.
    if (ec || entries == 0 || length != entries * 4)
    {
        Log::Error("Arquivo bytes tem tamanho inválido para o mapSize configurado!");
        outcome_ = SurveyOutcome::WrongSize;
        written_ = {};
        co_return;
    }

    gps::LazyBuffer<Rgba8> data;
    if (writtenSide_ == N && written_.size() == entries)
        data = std::move(written_); // the bytes this survey just wrote
    else
    {
        data = gps::LazyBuffer<Rgba8>(entries);
        std::ifstream in(path, std::ios::binary);
        std::size_t read = 0;
        while (in && read < entries)
        {
            gps::SliceBudget budget = Slice();
            while (in && read < entries && !budget.spent())
            {
                // At most 262144 entries, or 1 MiB, are read at a time, so the budget is looked at
                // between blocks. A 1024 map takes four blocks.
                std::size_t n = std::min<std::size_t>(entries - read, 1u << 18);
                in.read(reinterpret_cast<char*>(data.data() + read), static_cast<std::streamsize>(n * 4));
                // A short read adds only the whole entries received and puts the stream in a
                // failed state, which ends the loops and leads to the mismatch below.
                read += static_cast<std::size_t>(in.gcount()) / 4;
                budget.Spend(static_cast<long long>(n));
            }
            if (read < entries)
                co_await NextFrame{};
        }
        if (read != entries)
        {
            Log::Error("Arquivo bytes tem tamanho inválido para o mapSize configurado!");
            outcome_ = SurveyOutcome::WrongSize;
            co_return;
        }
    }
    written_ = {};
    writtenSide_ = 0;

    gps::LazyBuffer<std::uint8_t> mask(entries);
    for (std::size_t k = 0; k < entries;)
    {
        gps::SliceBudget budget = Slice();
        // k lives outside this loop, so the next frame goes on at the pixel where the budget ran
        // out.
        for (; k < entries && !budget.spent(); ++k)
        {
            mask[k] = IsColorAllowed(data[k]) ? 1 : 0;
            budget.Spend();
        }
        if (k < entries)
            co_await NextFrame{};
    }

    gps::ScanRules rules;
    rules.neighbours = gps::Neighbours::Eight;
    rules.columnsOuter = false;
    rules.minPixels = minFieldSize;
    rules.strictlyMore = false;
    // The scan is given a pointer into mask, so mask must stay alive and unmoved until the scan is
    // done.
    auto scan = std::make_unique<gps::FieldScan>(mask.data(), N, N, rules);
    for (;;)
    {
        gps::SliceBudget budget = Slice();
        if (scan->Run(budget))
            break;
        co_await NextFrame{};
    }
    // The end is spread too: the old table goes in one frame, the buttons are made in the next.
    co_await NextFrame{};
    // The results are replaced only here, in one go. A survey that fails or is stopped earlier
    // leaves the previous fields table in use.
    mapData = std::move(data);
    fields = std::move(scan->table);
    visited = std::move(scan->visited);
    currentFieldID = scan->currentFieldID;
    scan.reset();
    mask = {};
    co_await NextFrame{};
    CreateLabels();
    Log::Info(Format("Análise concluída! {0} campos detectados.", fields.count()));
    outcome_ = SurveyOutcome::Done;
}

void TerrainAnalyzerBytes::CreateLabels()
{
    FarmGPSBytes* panel = gps.get();
    if (!panel)
        panel = GetComponent<FarmGPSBytes>();
    if (!panel)
    {
        Log::Warning("GPS: sem painel para os botões dos campos");
        return;
    }
    SplatMapManager* ground = SplatMapManager::Instance.get();
    float S = ground ? static_cast<float>(ground->textureSize) : static_cast<float>(mapSize);
    // The callback holds a Ref and looks the panel up at each click, so a button pressed after the
    // panel is gone does nothing.
    Ref<FarmGPSBytes> target(panel);
    gps::CreateFieldButtons(panel->terrainRawImage.get(), panel->fieldButtonTemplate.get(),
                            ground ? ground->indexMapTexture : nullptr, fields, S,
                            [target](int id)
                            {
                                if (FarmGPSBytes* p = target.get())
                                {
                                    // The id is stored first because the load call takes no
                                    // argument.
                                    p->selectedFieldID = id;
                                    p->LoadLinesOnSelectedField();
                                }
                            });
}
