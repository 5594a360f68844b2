#include "engine/ui/GUI.h"
#include "UiFixture.h"
#include "engine/ui/Button.h"

using engine::GUI;
using engine::GuiItemKind;
using engine::Rect;

namespace
{
// Draws a save label and a button the way game code does in OnGUI.
class Overlay : public engine::Behaviour
{
    ENGINE_COMPONENT(Overlay, engine::Behaviour)
  public:
    bool showLabel = true;
    int buttonClicks = 0;

  protected:
    void OnGUI() override
    {
        if (showLabel)
            GUI::Label({640 - 5, 360 - 5, 400, 40}, "Salvando... 45%");
        GUI::Window(
            7, {20, 20, 300, 200},
            [this](int)
            {
                if (GUI::Button({10, 30, 100, 40}, "Fechar"))
                    ++buttonClicks;
            },
            "Painel");
    }
};

class GUITest : public UiFixture
{
};

TEST_F(GUITest, RecordsEachPassAndButtonsClickInTopLeftSpace)
{
    auto* overlay = engine::GameObject::Create("Overlay")->AddComponent<Overlay>();
    harness.Step();
    const std::vector<engine::GuiItem>& items = GUI::items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].kind, GuiItemKind::Label);
    EXPECT_EQ(items[0].text, "Salvando... 45%");
    EXPECT_EQ(items[0].rect, (Rect{635, 355, 400, 40}));
    EXPECT_EQ(items[2].kind, GuiItemKind::Button);
    EXPECT_EQ(items[2].rect, (Rect{30, 50, 100, 40})); // inside the window

    // The button spans y 50..90 from the top, which is 630..670 in screen points.
    driver.ClickAt({80, 650});
    EXPECT_EQ(overlay->buttonClicks, 1);
    driver.ClickAt({80, 600}); // outside it
    EXPECT_EQ(overlay->buttonClicks, 1);

    overlay->showLabel = false;
    harness.Step();
    EXPECT_EQ(GUI::items().size(), 2u); // gone from the next pass
}

TEST_F(GUITest, WindowsAndButtonsKeepPressesFromTheWidgetsBeneath)
{
    engine::GameObject::Create("Overlay")->AddComponent<Overlay>();
    engine::GameObject* canvas = MakeCanvas("Canvas");
    auto* below = MakeBox("Below", canvas, {0, 400, 400, 320})->AddComponent<engine::Button>();
    int clicks = 0;
    below->onClick.AddListener([&](const engine::Variant&) { ++clicks; });
    harness.Step();
    EXPECT_TRUE(engine::EventSystem::IsPointerOverUI({200, 600}));
    driver.ClickAt({200, 600}); // inside the window
    EXPECT_EQ(clicks, 0);
    driver.ClickAt({380, 450}); // beside it
    EXPECT_EQ(clicks, 1);
}
} // namespace
