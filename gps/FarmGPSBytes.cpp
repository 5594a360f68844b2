/*
 * Drives two variants of a GPS panel that survey the map in a coroutine and then have a line
 * component draw the selected field. A press goes through SetSplat, which refuses while a survey
 * runs, moves or deletes the saved file on a purchase, tints the service's image and starts
 * LoadOnStart. That routine awaits the analyzer, draws from its field table and clears the tint.
 * Margin and spacing presses write straight into the line component's fields. FarmGPSBytes also
 * switches its ground view between the index map and a copy of a camera's picture.
 */
#include "gps/FarmGPSBytes.h"

#include <algorithm>
#include <cmath>

#include "crops/PlantManager.h"
#include "engine/runtime/Log.h"
#include "engine/storage/SaveFile.h"
#include "engine/text/Format.h"
#include "engine/ui/Toast.h"
#include "gps/GPSLinesBytes.h"
#include "gps/TerrainAnalyzer.h"
#include "gps/TerrainAnalyzerBytes.h"
#include "terrain/SplatMapManager.h"

using namespace engine;

namespace
{
// SetSplat puts the running tint on the service's image and LoadOnStart puts the idle one back as
// its last step.
const Color kRunning{1, 0, 0, 1};
const Color kIdle{1, 1, 1, 1};
const char* kBusy = "<color=red>Levantamento de GPS em andamento, aguarde terminar.</color>";

void Paint(Image* image, const Color& c)
{
    if (image)
        image->color = c;
}

// Only the text is rounded, to the nearest whole number: 7.6 reads as 8 while the stored setting
// stays 7.6.
void ShowValue(Text* label, float value)
{
    if (label)
        label->text = std::to_string(static_cast<long long>(std::lround(value)));
}

/// A plus or minus press on a line setting: kept within 2..20 and shown on its label.
void Step(float* value, int by, Text* label)
{
    // Null comes from Setting when the line component is gone; the label then keeps its old
    // number. Otherwise the sum is clamped, not refused: 19 with a step of 5 becomes 20, and 3
    // with a step of -5 becomes 2.
    if (!value)
        return;
    *value = std::clamp(*value + static_cast<float>(by), 2.0f, 20.0f);
    ShowValue(label, *value);
}

// The member pointer lets both panels share Step although their line classes differ. The result
// points into the live component, so use it at once and don't keep it across frames.
template <class Lines> float* Setting(const engine::Ref<Lines>& lines, float Lines::*field)
{
    Lines* l = lines.get();
    return l ? &(l->*field) : nullptr;
}

void ToggleActive(GameObject* go)
{
    if (go)
        go->SetActive(!go->activeSelf());
}

// Gives null while there is no splat map manager, so the callers then set an empty texture on the
// view.
std::shared_ptr<Texture2D> LiveIndexMap()
{
    SplatMapManager* ground = SplatMapManager::Instance.get();
    return ground ? ground->indexMapTexture : nullptr;
}
} // namespace

void FarmGPSBytes::Reflect(TypeInfo<FarmGPSBytes>& type)
{
    // Each name is a string beside its member pointer, so renaming a member does not rename the
    // registered entry. gpsCameraRenderTexture is left out: Start takes it from the camera or
    // creates it.
    type.Field("analyzer", &FarmGPSBytes::analyzer)
        .Field("gpsLines", &FarmGPSBytes::gpsLines)
        .Field("selectedFieldID", &FarmGPSBytes::selectedFieldID)
        .Field("labelGPSMarginValue", &FarmGPSBytes::labelGPSMarginValue)
        .Field("labelGPSDistanceValue", &FarmGPSBytes::labelGPSDistanceValue)
        .Field("gpsSplat", &FarmGPSBytes::gpsSplat)
        .Field("toggleGPSLine", &FarmGPSBytes::toggleGPSLine)
        .Field("toggleViewSplat", &FarmGPSBytes::toggleViewSplat)
        .Field("gpsCamera", &FarmGPSBytes::gpsCamera)
        .Field("terrainRawImage", &FarmGPSBytes::terrainRawImage)
        .Field("fieldButtonTemplate", &FarmGPSBytes::fieldButtonTemplate)
        .Field("terrainSize", &FarmGPSBytes::terrainSize)
        .Field("buttonLegend", &FarmGPSBytes::buttonLegend)
        .Field("legendImage", &FarmGPSBytes::legendImage)
        .Field("gpsBuyServiceAnalizerImage", &FarmGPSBytes::gpsBuyServiceAnalizerImage)
        .Field("gpsLoadLocalAnalizerImage", &FarmGPSBytes::gpsLoadLocalAnalizerImage)
        .Field("viewRealSplat", &FarmGPSBytes::viewRealSplat)
        .Field("screen", &FarmGPSBytes::screen)
        .Method("SetSplat", &FarmGPSBytes::SetSplat)
        .Method("SetFieldID", &FarmGPSBytes::SetFieldID)
        .Method("SetLineSpacing", &FarmGPSBytes::SetLineSpacing)
        .Method("SetMargin", &FarmGPSBytes::SetMargin)
        .Method("ToggleMapLegends", &FarmGPSBytes::ToggleMapLegends)
        .Method("LoadLinesOnSelectedField", &FarmGPSBytes::LoadLinesOnSelectedField)
        .Method("ToggleGPSLineViewGame", &FarmGPSBytes::ToggleGPSLineViewGame)
        .Method("ToggleGPSSplatView", &FarmGPSBytes::ToggleGPSSplatView)
        .Method("SetLineGPSGame", &FarmGPSBytes::SetLineGPSGame)
        .Method("ToggleScreen", &FarmGPSBytes::ToggleScreen);
}

void FarmGPSBytes::Start()
{
    // References that are already set win; the lookup on this object only fills the gaps. It has
    // to come before the labels below, which read their first numbers from gpsLines.
    if (!analyzer)
        analyzer = GetComponent<TerrainAnalyzerBytes>();
    if (!gpsLines)
        gpsLines = GetComponent<GPSLinesBytes>();
    // The click handlers hold this reference instead of a bare this pointer and ask it again on
    // each click, so a click that arrives after the panel is gone does nothing.
    Ref<FarmGPSBytes> self(this);
    if (Button* b = buttonLegend.get())
        b->onClick.AddListener(
            [self](const Variant&)
            {
                if (FarmGPSBytes* p = self.get())
                    p->ToggleMapLegends();
            });
    if (GPSLinesBytes* lines = gpsLines.get())
    {
        ShowValue(labelGPSMarginValue.get(), lines->margin);
        ShowValue(labelGPSDistanceValue.get(), lines->spacingBetweenLines);
    }
    // The view opens on the index map. Update replaces it once viewRealSplat is on and a camera
    // picture has been copied.
    if (Image* view = gpsSplat.get())
        view->texture = LiveIndexMap();
    if (Button* b = toggleGPSLine.get())
        b->onClick.AddListener(
            [self](const Variant&)
            {
                if (FarmGPSBytes* p = self.get())
                    p->ToggleGPSLineViewGame();
            });
    if (Button* b = toggleViewSplat.get())
        b->onClick.AddListener(
            [self](const Variant&)
            {
                if (FarmGPSBytes* p = self.get())
                    p->ToggleGPSSplatView();
            });
    if (Camera* cam = gpsCamera.get())
    {
        // The camera's own target is preferred; a 256 by 256 one is made and attached only when
        // neither the panel nor the camera has any. Update needs this texture, as it has nothing
        // to copy without it.
        if (!gpsCameraRenderTexture)
            gpsCameraRenderTexture = cam->targetTexture;
        if (!gpsCameraRenderTexture)
        {
            gpsCameraRenderTexture = std::make_shared<RenderTexture>(256, 256, 24);
            cam->targetTexture = gpsCameraRenderTexture;
        }
    }
}

void FarmGPSBytes::Update()
{
    // The camera's picture reaches the interface as a copy of its target, refreshed when it was drawn again.
    if (!viewRealSplat || !gpsCameraRenderTexture || !gpsSplat)
        return;
    // The version alone is not enough: ShowGroundView drops cameraView_, and the next camera view
    // needs a new copy even if the camera has not drawn since. The null test also forces the first
    // copy, when both versions may still be 0.
    if (gpsCameraRenderTexture->version() == cameraVersion_ && cameraView_)
        return;
    cameraVersion_ = gpsCameraRenderTexture->version();
    const int w = gpsCameraRenderTexture->width(), h = gpsCameraRenderTexture->height();
    // The copy is reused from frame to frame and allocated again only when the target's size
    // changes.
    if (!cameraView_ || cameraView_->width() != w || cameraView_->height() != h)
        cameraView_ = std::make_shared<Texture2D>(w, h);
    cameraView_->ReadPixels(*gpsCameraRenderTexture, Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), 0, 0);
    cameraView_->Apply();
    // Set after each copy, because the view may still be showing the index map that ShowGroundView
    // uses until a first copy exists.
    gpsSplat->texture = cameraView_;
}

// Starts a survey and returns at once; the result is reported by LoadOnStart. With buyService true
// a new survey is made, with false the saved one is loaded.
void FarmGPSBytes::SetSplat(bool buyService)
{
    TerrainAnalyzerBytes* a = analyzer.get();
    if (!a)
    {
        Log::Error("GPS: painel sem analisador");
        return;
    }
    // One survey at a time: a second one would rebuild the field table under the first.
    if (service_.running() || a->busy())
    {
        Toast::Show(kBusy);
        return;
    }
    // Only a purchase moves the old snapshot aside, and only after the busy check, so a refused
    // press leaves the file where it was.
    if (buyService && SaveFile::FileExists(a->SnapshotPath()))
        SaveFile::RenameFile(a->SnapshotPath(), a->SnapshotBackupPath());
    // Painted before the coroutine starts, since LoadOnStart resets the colour when it ends. In
    // the other order, a routine that finished at once would leave the image red.
    Paint(buyService ? gpsBuyServiceAnalizerImage.get() : gpsLoadLocalAnalizerImage.get(), kRunning);
    Log::Info(std::string("Get GPS Service paid: ") + (buyService ? "True" : "False"));
    service_ = StartCoroutine(LoadOnStart(buyService));
}

Routine FarmGPSBytes::LoadOnStart(bool buyService)
{
    Log::Info("GPS Service Loading local data!");
    // The image is picked once and held by reference across the awaits, so the one that was tinted
    // is the one reset, and a destroyed one is skipped by Paint.
    Ref<Image> image(buyService ? gpsBuyServiceAnalizerImage.get() : gpsLoadLocalAnalizerImage.get());
    TerrainAnalyzerBytes* a = analyzer.get();
    if (a)
    {
        if (buyService)
            co_await a->CreateGPSMapLocalData();
        else
            co_await a->AnalyzeMapFromBytes();
    }
    // The analyzer is fetched again because it may have been destroyed while the survey was
    // awaited; the pointer from before the await must not be used here.
    a = analyzer.get();
    // A missing analyzer counts as NoMap, which ends in the general failure message. The later
    // branches can therefore read a->fields without a null test: they are reached only with Done,
    // which needs a live analyzer.
    const SurveyOutcome outcome = a ? a->lastOutcome() : SurveyOutcome::NoMap;
    // A survey that ended early leaves the old table behind: say so, and report and draw nothing from it.
    if (outcome == SurveyOutcome::NoSnapshot)
        Toast::Show("<color=red>Nenhum levantamento de GPS salvo neste mapa: compre o serviço.</color>");
    else if (outcome == SurveyOutcome::WrongSize)
        Toast::Show("<color=red>O levantamento de GPS salvo não serve para este mapa: compre o serviço de "
                    "novo.</color>");
    else if (outcome != SurveyOutcome::Done)
        Toast::Show("<color=red>Não foi possível fazer o levantamento de GPS.</color>");
    else if (a->fields.empty())
        Log::Error("No fields detected.");
    else
    {
        // The id is read now, not when the survey started, so a field picked during the survey is
        // the one drawn.
        if (GPSLinesBytes* lines = gpsLines.get())
            lines->LoadGPSFieldLine(selectedFieldID);
        Log::Info(Format("GPS data loaded: Fields Count = {0}", a->fields.count()));
    }
    Log::Info("GPS Service finalized!");
    // No branch above returns early, so the tint is cleared on failure as well as on success.
    Paint(image.get(), kIdle);
}

// Changes the setting and its label only. No line is generated here; LoadLinesOnSelectedField does
// that.
void FarmGPSBytes::SetLineSpacing(int lineSpace)
{
    Step(Setting(gpsLines, &GPSLinesBytes::spacingBetweenLines), lineSpace, labelGPSDistanceValue.get());
}

// The argument is a change, not the new margin: at 6, a call with -1 gives 5.
void FarmGPSBytes::SetMargin(int by) { Step(Setting(gpsLines, &GPSLinesBytes::margin), by, labelGPSMarginValue.get()); }

void FarmGPSBytes::ToggleMapLegends() { ToggleActive(legendImage.get()); }

// Draws from the table of the last survey and starts no survey itself. The ground view is
// refreshed first, so that happens even when there is no field to draw.
void FarmGPSBytes::LoadLinesOnSelectedField()
{
    ShowGroundView();
    TerrainAnalyzerBytes* a = analyzer.get();
    if (!a || a->fields.empty())
    {
        Log::Error("No fields detected.");
        return;
    }
    // Looking the id up first sends an unknown one to the message below instead of handing the
    // generator a field without pixels.
    if (a->fields.Find(selectedFieldID))
    {
        if (GPSLinesBytes* lines = gpsLines.get())
            lines->GenerateZigZagLineWithMargin(a->fields.Coords(selectedFieldID));
        return;
    }
    Toast::Show(Format("Campo: {0} não encontrado!", selectedFieldID));
    Log::Error(Format("No field detected with ID {0}.", selectedFieldID));
}

// Brings the camera, the picture and the line width in step with viewRealSplat. Callers change the
// flag first and then call this.
void FarmGPSBytes::ShowGroundView()
{
    if (Camera* cam = gpsCamera.get())
        cam->gameObject()->SetActive(viewRealSplat);
    // On a switch to the camera view there is no copy yet, so the index map stays up until Update
    // has made one.
    if (Image* view = gpsSplat.get())
        view->texture = viewRealSplat && cameraView_ ? cameraView_ : LiveIndexMap();
    // Dropping the copy keeps an old picture from showing on the next switch and makes Update copy
    // again whatever the version says.
    if (!viewRealSplat)
        cameraView_ = nullptr;
    // The line is a hundred times wider in the camera view, 1 against 0.01. This overwrites any
    // width set through SetLineGPSGame before.
    SetLineGPSGame(viewRealSplat ? 1.0f : 0.01f);
}

void FarmGPSBytes::ToggleGPSSplatView()
{
    viewRealSplat = !viewRealSplat;
    ShowGroundView();
}

void FarmGPSBytes::ToggleGPSLineViewGame()
{
    if (GPSLinesBytes* lines = gpsLines.get())
        if (LineRenderer* line = lines->lineRenderer.get())
            ToggleActive(line->gameObject());
}

// Both ends get the same value, so the line has an even width. Without a line renderer the value
// is dropped, not remembered.
void FarmGPSBytes::SetLineGPSGame(float value)
{
    if (GPSLinesBytes* lines = gpsLines.get())
        if (LineRenderer* line = lines->lineRenderer.get())
        {
            line->startWidth = value;
            line->endWidth = value;
        }
}

void FarmGPSBytes::ToggleScreen() { ToggleActive(screen.get()); }

void FarmGPS::Reflect(TypeInfo<FarmGPS>& type)
{
    type.Field("analyzer", &FarmGPS::analyzer)
        .Field("gpsLines", &FarmGPS::gpsLines)
        .Field("PanelGPS", &FarmGPS::PanelGPS)
        .Field("selectedFieldID", &FarmGPS::selectedFieldID)
        .Field("labelGPSMarginValue", &FarmGPS::labelGPSMarginValue)
        .Field("labelGPSDistanceValue", &FarmGPS::labelGPSDistanceValue)
        .Method("SetSplat", &FarmGPS::SetSplat)
        .Method("SetFieldID", &FarmGPS::SetFieldID)
        .Method("SetLineSpacing", &FarmGPS::SetLineSpacing)
        .Method("SetMargin", &FarmGPS::SetMargin)
        .Method("ToggleMapLegends", &FarmGPS::ToggleMapLegends)
        .Method("LoadLinesOnSelectedField", &FarmGPS::LoadLinesOnSelectedField)
        .Method("SetFieldOrientation", &FarmGPS::SetFieldOrientation)
        .Method("ToggleGPSPanel", &FarmGPS::ToggleGPSPanel);
}

void FarmGPS::Start()
{
    if (!analyzer)
        analyzer = GetComponent<TerrainAnalyzer>();
    if (!gpsLines)
        gpsLines = GetComponent<GPSLines>();
    Ref<FarmGPS> self(this);
    // The legend button belongs to the analyzer in this variant, so the analyzer has to be
    // resolved before the handler can be attached.
    if (TerrainAnalyzer* a = analyzer.get())
        if (Button* b = a->buttonLegend.get())
            b->onClick.AddListener(
                [self](const Variant&)
                {
                    if (FarmGPS* p = self.get())
                        p->ToggleMapLegends();
                });
    if (GPSLines* lines = gpsLines.get())
    {
        ShowValue(labelGPSMarginValue.get(), lines->margin);
        ShowValue(labelGPSDistanceValue.get(), lines->lineSpacing);
    }
}

void FarmGPS::SetSplat(bool buyService)
{
    TerrainAnalyzer* a = analyzer.get();
    if (!a)
    {
        Log::Error("GPS: painel sem analisador");
        return;
    }
    if (service_.running() || a->busy())
    {
        Toast::Show(kBusy);
        return;
    }
    // A purchase deletes the cache file and keeps no backup. This and the choice of image are the
    // only differences between the two services here: both start the same routine, which is not
    // told which one was pressed.
    if (buyService && SaveFile::FileExists(a->defaultJsonPath()))
        SaveFile::DeleteFile(a->defaultJsonPath());
    Image* image = buyService ? a->gpsBuyServiceAnalizerImage.get() : a->gpsLoadLocalAnalizerImage.get();
    Paint(image, kRunning);
    // The texture is handed over before the routine starts, so AnalyzeMap and the line generator
    // work from it. Without a plant manager the analyzer keeps the splatmap it had.
    if (PlantManager* plants = PlantManager::Instance.get())
        a->splatmap = plants->GetSplatmapTexture();
    service_ = StartCoroutine(LoadOnStart(Ref<Image>(image)));
}

// The image is taken by value, so the reference lives in the coroutine for as long as it runs.
Routine FarmGPS::LoadOnStart(Ref<Image> image)
{
    // service_ already holds this routine during the wait, so a second press in that second is
    // refused by SetSplat.
    co_await WaitForSeconds(1.0f);
    if (TerrainAnalyzer* a = analyzer.get())
        co_await a->AnalyzeMap();
    // Fetched again after the await, as the analyzer may have gone in the meantime.
    TerrainAnalyzer* a = analyzer.get();
    if (!a || a->fields.empty())
        Log::Error("No fields detected.");
    else if (a->fields.Find(selectedFieldID))
    {
        if (GPSLines* lines = gpsLines.get())
            lines->GenerateZigZagLineWithMargin(a->fields.Coords(selectedFieldID), a->splatmap);
    }
    else
        Log::Error(Format("No field detected with ID {0}.", selectedFieldID));
    Paint(image.get(), kIdle);
}

void FarmGPS::SetLineSpacing(int lineSpace)
{
    Step(Setting(gpsLines, &GPSLines::lineSpacing), lineSpace, labelGPSDistanceValue.get());
}

void FarmGPS::SetMargin(int by) { Step(Setting(gpsLines, &GPSLines::margin), by, labelGPSMarginValue.get()); }

void FarmGPS::ToggleMapLegends()
{
    if (TerrainAnalyzer* a = analyzer.get())
        ToggleActive(a->legendImage.get());
}

// Redraws from the existing table. An unknown id is only logged here, while the other panel also
// shows a message.
void FarmGPS::LoadLinesOnSelectedField()
{
    TerrainAnalyzer* a = analyzer.get();
    if (!a || a->fields.empty())
    {
        Log::Error("No fields detected.");
        return;
    }
    if (a->fields.Find(selectedFieldID))
    {
        if (GPSLines* lines = gpsLines.get())
            lines->GenerateZigZagLineWithMargin(a->fields.Coords(selectedFieldID), a->splatmap);
        return;
    }
    Log::Error(Format("No field detected with ID {0}.", selectedFieldID));
}

void FarmGPS::SetFieldOrientation(int id)
{
    GPSLines* lines = gpsLines.get();
    if (!lines)
        return;
    // Ids other than 0 and 1 leave the orientation as it was. The new value is only stored; no
    // line is generated here.
    if (id == 0)
        lines->orientation = GPSOrientation::Vertical;
    else if (id == 1)
        lines->orientation = GPSOrientation::Horizontal;
}

void FarmGPS::ToggleGPSPanel() { ToggleActive(PanelGPS.get()); }
