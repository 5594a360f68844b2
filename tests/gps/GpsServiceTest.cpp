/*
 * Runs the GPS panels and their analyzers in a small built scene and checks the log, toasts,
 * files, map buttons and line. Two variants are covered: one surveys the ground's index map and
 * keeps a snapshot file with a backup, the other surveys a splat texture and keeps its field list
 * in a save file. A survey runs over frames, so its results are read after serviceRunning() turns
 * false. The log piles up across runs, which is why tests clear it before checking that a message
 * is absent.
 */
#include <gtest/gtest.h>

#include "GpsFixture.h"
#include "engine/storage/SaveFile.h"
#include "engine/text/Format.h"
#include "gps/FieldSurvey.h"

using namespace engine;
using namespace gpstest;

namespace
{
/// Three fields on a 256 map, met in this order by the index scan; a 20 × 20 block too small to keep.
std::shared_ptr<Texture2D> ThreeFields()
{
    // Row by row, the scan meets the 20 × 20 block first, at row 10. Its 400 pixels are too few
    // and its number is free again, so the other three, from rows 20, 60 and 150, become 1, 2 and
    // 3.
    return Map(256, {{10, 10, 20, 20}, {40, 20, 60, 40}, {120, 60, 50, 50}, {30, 150, 100, 60}});
}
} // namespace

TEST(GpsService, BuyingSurveysTheMapAndNumbersItsFieldsOnTheMapImage)
{
    GpsScene s(ThreeFields());
    const Texture2D before(*s.ground->indexMapTexture);
    s.analyzer->sliceSeconds = 0.0f; // the least work a frame: the survey spreads over many frames
    s.panel->SetSplat(true);
    EXPECT_EQ(s.buyImage->color, Color(1, 0, 0, 1));
    EXPECT_TRUE(s.h.LogContains("Get GPS Service paid: True"));
    // A paint over the first field while the survey runs does not reach the snapshot.
    s.h.Step();
    // Point (50, 40) lies inside field 1, columns 40..99 and rows 20..59. Were the survey to read
    // the live map, the comparison of the file with the copy in before would fail.
    s.ground->RequestPaint({50.0f / 256.0f, 40.0f / 256.0f}, kAsphalt, 30, 30, 0);
    int frames = s.h.StepUntil([&] { return !s.panel->serviceRunning(); });
    EXPECT_GT(frames, 10);
    EXPECT_EQ(s.buyImage->color, Color(1, 1, 1, 1));
    EXPECT_TRUE(s.h.LogContains("Mapa de cores exportado para: " + s.SnapshotPath()));
    EXPECT_TRUE(s.h.LogContains("Análise concluída! 3 campos detectados."));
    EXPECT_TRUE(s.h.LogContains("Mapa analisado!"));
    EXPECT_TRUE(s.h.LogContains("GPS data loaded: Fields Count = 3"));
    EXPECT_TRUE(s.h.LogContains("GPS Service finalized!"));

    // The file: 4 bytes an entry in index order, each the sample of the map as the survey began.
    std::vector<std::uint8_t> bytes = ReadAll(s.SnapshotPath());
    ASSERT_EQ(bytes.size(), 256u * 256u * 4u);
    for (int i = 0; i < 256; ++i)
        for (int j = 0; j < 256; ++j)
        {
            // Column j comes first and row i second, so entry (3, 2) starts at byte (3 + 2 × 256)
            // × 4 = 2060.
            Rgba8 want = gps::SnapshotSampler::Sample(before, j, i, 256);
            const std::uint8_t* p = &bytes[static_cast<std::size_t>(j + i * 256) * 4];
            ASSERT_EQ(Rgba8(p[0], p[1], p[2], p[3]), want) << j << "," << i;
        }

    // Buttons at (w × (cx/S − 0.5), h × (cy/S − 0.5)) on the 400 × 300 image, numbered in scan order.
    std::vector<GameObject*> buttons = s.Buttons(s.mapImage);
    ASSERT_EQ(buttons.size(), 3u);
    // A centre at (128, 64) gives x = 0 and y = 300 × (0.25 − 0.5) = −75.
    for (const gps::Field& f : s.analyzer->fields.fields)
    {
        GameObject* b = s.ButtonWithText(s.mapImage, Format("{0}", f.id));
        ASSERT_NE(b, nullptr) << f.id;
        Vector2 want{400.0f * (f.center.x / 256.0f - 0.5f), 300.0f * (f.center.y / 256.0f - 0.5f)};
        EXPECT_EQ(b->GetComponent<RectTransform>()->anchoredPosition, want);
    }
    // Field 1 has 60 × 40 = 2400 pixels before its edge is lost. The dropped block has 400, so
    // this also shows that it did not take number 1.
    EXPECT_GT(s.analyzer->fields.Find(1)->count, 2000u);
    EXPECT_EQ(s.mapImage->texture, s.ground->indexMapTexture);
    // selectedFieldID was 0: nothing drawn.
    EXPECT_EQ(s.line->positionCount(), 0);

    // Button "3" draws field 3 at once.
    s.ButtonWithText(s.mapImage, "3")->GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(s.panel->selectedFieldID, 3);
    EXPECT_GT(s.line->positionCount(), 10);
    EXPECT_EQ(Toast::current(), "Linhas de GPS aplicadas no campo");
    // Field 3 spans map columns 30..129 (a column more or less where the snapshot blends its edge): world
    // x = 500 − 1000 × px / 256, a margin in from either side.
    const float px = 1000.0f / 256.0f;
    for (const Vector3& p : s.line->positions)
    {
        // World x falls as the column rises, so the left end, column 30 + 5 = 35, sets the upper
        // limit: 500 − 35 × 3.906 + 3.906 ≈ 367.2. Column 124 sets the lower one, about 11.7.
        EXPECT_LE(p.x, 500.0f - 35.0f * px + px);
        EXPECT_GE(p.x, 500.0f - 124.0f * px - px);
    }
}

TEST(GpsService, KeptDataThatIsMissingOrOfAnotherSizeIsSaidAndTheOldTableIsNotUsed)
{
    GpsScene s(ThreeFields());
    s.Service(false);
    EXPECT_TRUE(s.h.LogContains("Arquivo bytes não encontrado!"));
    EXPECT_FALSE(s.h.LogContains("GPS data loaded"));
    EXPECT_EQ(Toast::current(), "<color=red>Nenhum levantamento de GPS salvo neste mapa: compre o serviço.</color>");
    EXPECT_EQ(s.localImage->color, Color(1, 1, 1, 1));

    s.Service(true);
    ASSERT_EQ(s.analyzer->fields.count(), 3);
    s.h.ClearLog();
    s.panel->selectedFieldID = 2;
    // 128 × 128 × 4 = 65536 bytes, where a 256 map needs 262144. With field 2 selected and the
    // line emptied, any position afterwards would have come from the old table.
    WriteAll(s.SnapshotPath(), std::vector<std::uint8_t>(128 * 128 * 4, 0)); // saved at another resolution
    s.line->SetPositionCount(0);
    s.Service(false);
    EXPECT_TRUE(s.h.LogContains("Arquivo bytes tem tamanho inválido para o mapSize configurado!"));
    EXPECT_FALSE(s.h.LogContains("GPS data loaded"));
    EXPECT_EQ(s.line->positionCount(), 0) << "no line from the old table";
    EXPECT_EQ(s.analyzer->fields.count(), 3) << "the earlier table and buttons stay";
    EXPECT_EQ(s.Buttons(s.mapImage).size(), 3u);

    // A new survey writes a fresh snapshot and draws the chosen field.
    s.Service(true);
    EXPECT_TRUE(s.h.LogContains("GPS data loaded: Fields Count = 3"));
    EXPECT_GT(s.line->positionCount(), 0);
    // The buy moved aside the file that lay under the snapshot name, even though it had the wrong
    // size.
    EXPECT_EQ(ReadAll(s.BackupPath()).size(), 128u * 128u * 4u) << "the old snapshot moved aside";
}

TEST(GpsService, KeptDataIsAnalysedAgainAndBuyingAgainMovesTheSnapshotAside)
{
    GpsScene s(ThreeFields());
    s.Service(true);
    std::vector<std::uint8_t> first = ReadAll(s.SnapshotPath());
    s.h.ClearLog();
    s.Service(false);
    EXPECT_TRUE(s.h.LogContains("Análise concluída! 3 campos detectados."));
    EXPECT_FALSE(s.h.LogContains("Mapa de cores exportado"));
    // The second purchase moves the first snapshot to the backup name before it writes a new one.
    s.ground->RequestPaint({200.0f / 256.0f, 200.0f / 256.0f}, kFieldDirt, 60, 60, 0);
    // One frame lets the requested paint reach the map before the buy takes its snapshot.
    s.h.Step();
    s.panel->SetSplat(true);
    // Checked before a further frame runs: the move to the backup happens inside SetSplat itself.
    EXPECT_EQ(ReadAll(s.BackupPath()), first);
    s.h.StepUntil([&] { return !s.panel->serviceRunning(); });
    EXPECT_NE(ReadAll(s.SnapshotPath()), first);
    // The 60 × 60 dirt patch at (200, 200) stands clear of field 3, which ends at column 129, and
    // so counts as a fourth field.
    EXPECT_TRUE(s.h.LogContains("Análise concluída! 4 campos detectados."));
}

TEST(GpsService, APressWhileASurveyRunsIsRefusedAndTheSurveyEndsWhole)
{
    GpsScene s(ThreeFields());
    // With no time budget the survey is still running after three frames, so the second press
    // meets it midway.
    s.analyzer->sliceSeconds = 0.0f;
    s.panel->SetSplat(true);
    s.h.Step(3);
    ASSERT_TRUE(s.panel->serviceRunning());
    s.panel->SetSplat(false);
    EXPECT_EQ(Toast::current(), "<color=red>Levantamento de GPS em andamento, aguarde terminar.</color>");
    s.h.StepUntil([&] { return !s.panel->serviceRunning(); });
    EXPECT_EQ(s.analyzer->fields.count(), 3);
    EXPECT_EQ(s.h.CountLog(LogKind::Error), 0);
}

TEST(GpsService, MarginAndSpacingStayWithinTwoToTwenty)
{
    GpsScene s(ThreeFields());
    struct Case
    {
        float from;
        int by;
        float to;
        const char* label;
    };
    // Cases at and next to both limits: 3 − 1 = 2 is reached, 2 − 1 stays at 2, and 20 + 1 stays
    // at 20.
    const Case cases[] = {{2, -1, 2, "2"}, {3, -1, 2, "2"}, {2, 1, 3, "3"}, {19, 1, 20, "20"}, {20, 1, 20, "20"}};
    for (const Case& c : cases)
    {
        s.lines->margin = c.from;
        s.panel->SetMargin(c.by);
        EXPECT_EQ(s.lines->margin, c.to);
        EXPECT_EQ(s.marginLabel->text, c.label);
        s.lines->spacingBetweenLines = c.from;
        s.panel->SetLineSpacing(c.by);
        EXPECT_EQ(s.lines->spacingBetweenLines, c.to);
        EXPECT_EQ(s.spacingLabel->text, c.label);
        s.cachedLines->lineSpacing = c.from;
        s.cachedPanel->SetLineSpacing(c.by);
        EXPECT_EQ(s.cachedLines->lineSpacing, c.to);
    }
    s.legendButton->onClick.Invoke();
    EXPECT_FALSE(s.legend->activeSelf());
    s.panel->ToggleMapLegends();
    EXPECT_TRUE(s.legend->activeSelf());
}

TEST(GpsService, UnknownFieldsAndFieldsTooNarrowForTheMarginSaySo)
{
    // One field of 500 × 8 pixels (a row fewer at each blended edge): kept, but too narrow for margin 5.
    GpsScene s(Map(512, {{4, 100, 500, 8}}));
    s.panel->selectedFieldID = 9;
    s.panel->LoadLinesOnSelectedField();
    EXPECT_TRUE(s.h.LogContains("No fields detected."));
    s.Service(true);
    ASSERT_EQ(s.analyzer->fields.count(), 1);
    s.panel->selectedFieldID = 1;
    s.panel->LoadLinesOnSelectedField();
    // A margin of 5 needs 5 + 1 + 5 = 11 rows and the field has at most 8. Margin 2 needs 5, which
    // fits in the 6 rows left after the blended edges.
    EXPECT_EQ(s.line->positionCount(), 0);
    EXPECT_EQ(Toast::current(), "Campo estreito demais para a margem: nenhuma linha de GPS aplicada");
    s.panel->SetMargin(-3); // margin 2 lets passes through
    s.panel->LoadLinesOnSelectedField();
    EXPECT_GT(s.line->positionCount(), 0);
    s.panel->selectedFieldID = 9;
    s.panel->LoadLinesOnSelectedField();
    EXPECT_TRUE(s.h.LogContains("No field detected with ID 9."));
    s.h.StepSeconds(5.0f); // the toasts before it go
    s.panel->LoadLinesOnSelectedField();
    EXPECT_EQ(Toast::current(), "Campo: 9 não encontrado!");
}

TEST(GpsService, TheGroundViewSwitchesBetweenTheMapAndTheCameraWithTheLineWidth)
{
    GpsScene s(ThreeFields());
    GameObject* camObject = GameObject::Create("Camera GPS");
    auto* cam = camObject->AddComponent<Camera>();
    s.panel->gpsCamera = cam;
    auto* view = UiObject("Vista", nullptr, {100, 100})->AddComponent<Image>();
    s.panel->gpsSplat = view;
    s.panel->ToggleGPSSplatView();
    // The first switch turns the camera's object on; the second turns it off and puts the map
    // texture in the image. The line is wide for the camera and thin for the map.
    EXPECT_TRUE(camObject->activeSelf());
    EXPECT_EQ(s.line->startWidth, 1.0f);
    s.panel->ToggleGPSSplatView();
    EXPECT_FALSE(camObject->activeSelf());
    EXPECT_EQ(s.line->endWidth, 0.01f);
    EXPECT_EQ(view->texture, s.ground->indexMapTexture);
    s.panel->ToggleGPSLineViewGame();
    EXPECT_FALSE(s.line->gameObject()->activeSelf());
}

TEST(GpsService, CachedVariantKeepsItsFieldListUntilBuy)
{
    GpsScene s(ThreeFields());
    auto splat = std::make_shared<Texture2D>(128, 128);
    splat->Fill(Color(0.3f, 0.6f, 0.2f, 1));
    // Both blocks hold 40 × 50 = 2000 pixels. The first spans rows 10..59 and the second 70..119,
    // so the gap keeps them two fields.
    for (int y = 10; y < 60; ++y)
        for (int x = 10; x < 50; ++x)
            splat->SetPixel(x, y, Color::blue());
    for (int y = 70; y < 120; ++y)
        for (int x = 50; x < 90; ++x)
            splat->SetPixel(x, y, Color::blue());
    s.cachedAnalyzer->splatmap = splat;
    const std::string cache = s.cachedAnalyzer->defaultJsonPath();
    s.CachedService(true);
    EXPECT_TRUE(s.h.LogContains("Detected 2 fields."));
    EXPECT_TRUE(s.h.LogContains("Campos salvos em: " + cache));
    EXPECT_TRUE(s.h.LogContains("No field detected with ID 0."));
    EXPECT_TRUE(SaveFile::KeyExists(cache, "Duver Odov_FieldList"));
    EXPECT_EQ(s.Buttons(s.cachedMapImage).size(), 2u);
    // Copied by value, since the runs that follow fill the table again.
    const gps::Field first = s.cachedAnalyzer->fields.fields[0];

    s.h.ClearLog();
    s.cachedPanel->selectedFieldID = 2;
    // Without a buy the list comes from the save file: nothing is detected afresh, and field 2 is
    // drawn from the loaded pixels.
    s.CachedService(false);
    EXPECT_FALSE(s.h.LogContains("Detected"));
    EXPECT_TRUE(s.h.LogContains("Carregado 2 campos do cache (" + cache + ")."));
    EXPECT_EQ(s.cachedAnalyzer->fields.fields[0].center, first.center);
    EXPECT_GT(s.cachedLines->lineRenderer->positionCount(), 0);

    s.h.ClearLog();
    s.CachedService(true);
    EXPECT_TRUE(s.h.LogContains("Detected 2 fields."));

    // A cache with an empty field skips it; one with pixels off this map is refused and the map analysed.
    FieldList list;
    list.fields.push_back({5, {}});
    list.fields.push_back({6, first.count ? s.cachedAnalyzer->fields.Coords(first) : std::vector<Vector2>{}});
    SaveFile::Save(cache, "Duver Odov_FieldList", list);
    s.h.ClearLog();
    s.CachedService(false);
    EXPECT_TRUE(s.h.LogContains("Carregado 1 campos do cache"));
    ASSERT_EQ(s.cachedAnalyzer->fields.count(), 1);
    // The id comes from the file as it stands; the one field left is not renumbered to 1.
    EXPECT_EQ(s.cachedAnalyzer->fields.fields[0].id, 6);
    // Columns on a 128 map run 0..127, so 128 is the first one outside. That one pixel refuses the
    // whole list, field 6 included, and the two blue blocks are found again.
    list.fields.push_back({7, {{128, 3}}});
    SaveFile::Save(cache, "Duver Odov_FieldList", list);
    s.h.ClearLog();
    s.CachedService(false);
    EXPECT_TRUE(s.h.LogContains("cache recusado"));
    EXPECT_TRUE(s.h.LogContains("Detected 2 fields."));
}
