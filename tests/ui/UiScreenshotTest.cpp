#include <cstdlib>
#include <filesystem>

#include "UiFixture.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "engine/ui/UiDrawer.h"
#include "engine/ui/UiModule.h"

using engine::GameObject;
using engine::Rect;

namespace
{
// Dark pixels in a white panel: how much of a region the text covers.
int InkIn(const engine::Texture2D& frame, const Rect& r)
{
    int ink = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x)
            if (frame.GetPixel(x, y).grayscale() < 0.5f)
                ++ink;
    return ink;
}

// A window on the offscreen video driver (a real GL context on the software rasteriser).
class UiScreenshot : public ::testing::Test
{
  protected:
    static engine::testing::HarnessOptions Windowed()
    {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::testing::HarnessOptions options;
        options.headless = false;
        return options;
    }
    void SetUp() override
    {
        render = harness.runtime().GetModule<engine::RenderModule>();
        ui = harness.runtime().GetModule<engine::UiModule>();
        ASSERT_NE(render, nullptr);
        ASSERT_NE(ui, nullptr);
        if (!render->hasGpu())
            GTEST_SKIP() << "no GL context on this machine";
        ASSERT_TRUE(ui->drawer()->dejaVuLoaded());
        harness.NewScene("Screenshot");
    }

    engine::testing::Harness harness{Windowed()};
    engine::RenderModule* render = nullptr;
    engine::UiModule* ui = nullptr;
};

// Draws a label and a box in every immediate-mode pass.
class Hud : public engine::Behaviour
{
    ENGINE_COMPONENT(Hud, engine::Behaviour)
  protected:
    void OnGUI() override
    {
        engine::GUI::Box({20, 20, 200, 60}, "Painel");
        engine::GUI::Label({20, 100, 400, 40}, "<color=yellow>Salvando... 45%</color>");
    }
};

TEST_F(UiScreenshot, ToastAndImmediateItemsDrawOverTheFrame)
{
    engine::GameObject::Create("Hud")->AddComponent<Hud>();
    engine::Toast::Show("<color=green>+ R$ 1.234,56</color>", 5.0f);
    harness.Step(2);
    std::shared_ptr<engine::Texture2D> frame = render->ReadFrame();
    ASSERT_TRUE(frame);
    const float h = static_cast<float>(frame->height());
    auto lit = [&](const Rect& r)
    {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x)
                if (frame->GetPixel(x, y).grayscale() > 0.2f)
                    ++n;
        return n;
    };
    EXPECT_GT(lit({20, h - 140, 400, 40}), 100);                                      // the yellow label
    EXPECT_GT(lit({0, h * 0.1f, static_cast<float>(frame->width()), h * 0.1f}), 100); // the toast
    EXPECT_EQ(lit({700, h - 300, 500, 200}), 0);                                      // the dark world elsewhere
}

TEST_F(UiScreenshot, PortugueseTextDrawsItsOwnGlyphsNotMissingBoxes)
{

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    GameObject* panel = GameObject::Create("Panel", canvas->transform());
    auto* panelRt = panel->AddComponent<engine::RectTransform>();
    panelRt->Stretch();
    panel->AddComponent<engine::Image>()->color = engine::Color::white();

    // One line per text; each row is 80 pixels tall from the top of the screen.
    const std::vector<std::string> lines = {
        "<b>Configura\xC3\xA7\xC3\xB5"
        "es</b>",
        "Pre\xC3\xA7o: R$ 1.234,56",
        "\xC3\xA7 \xC3\xB5 \xE2\x80\xA2 \xC2\xB0",
        "\xE2\x82\xAC \xE2\x82\xAC \xE2\x82\xAC \xE2\x82\xAC", // the euro sign is not in the font
        "\xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD", // what a missing glyph draws
    };
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        GameObject* row = GameObject::Create("Line", panel->transform());
        auto* rt = row->AddComponent<engine::RectTransform>();
        rt->anchorMin = {0, 1};
        rt->anchorMax = {0, 1};
        rt->pivot = {0, 1};
        rt->sizeDelta = {1000, 80};
        rt->anchoredPosition = {20, -20.0f - 80.0f * static_cast<float>(i)};
        auto* text = row->AddComponent<engine::Text>();
        text->text = lines[i];
        text->fontSize = 48;
        text->color = engine::Color::black();
    }
    harness.Step(2);

    std::filesystem::path png = std::filesystem::path(harness.dataDir()) / "ui-portuguese.png";
    ASSERT_TRUE(render->SaveScreenshot(png.string()));
    if (const char* keep = std::getenv("LAVOURA_KEEP_SCREENSHOT"))
        std::filesystem::copy_file(png, keep, std::filesystem::copy_options::overwrite_existing);
    std::shared_ptr<engine::Texture2D> frame = render->ReadFrame();
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->width(), engine::Screen::width);
    const float h = static_cast<float>(frame->height());
    auto rowRect = [&](std::size_t i, float x0, float x1)
    {
        float top = 20.0f + 80.0f * static_cast<float>(i);
        return Rect{x0, h - top - 80.0f, x1 - x0, 80.0f}; // row 0 of the frame is the bottom
    };

    std::vector<int> ink;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        ink.push_back(InkIn(*frame, rowRect(i, 0, static_cast<float>(frame->width()))));
        EXPECT_GT(ink.back(), 300) << lines[i];
    }
    EXPECT_EQ(InkIn(*frame, {0, 0, static_cast<float>(frame->width()), h - 20.0f - 80.0f * 5.0f}), 0);

    // A glyph missing from the font draws the replacement mark, so the euro row matches the U+FFFD row; the
    // accented letters, the bullet and the degree sign draw their own shapes, far from that.
    EXPECT_NEAR(ink[3], ink[4], ink[4] * 0.03);
    EXPECT_GT(std::abs(ink[2] - ink[4]), ink[4] / 4) << ink[2] << " vs " << ink[4];
    engine::UiDrawer* drawer = ui->drawer();
    for (unsigned cp : {0xE7u, 0xF5u, 0xB0u, 0x2022u, 0x2212u, 0x25B6u, 0x25C0u, 0xFFFDu})
        EXPECT_TRUE(drawer->HasGlyph(cp)) << std::hex << cp;
    EXPECT_FALSE(drawer->HasGlyph(0x20ACu));
}
} // namespace
