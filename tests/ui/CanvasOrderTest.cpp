/*
 * Checks that drawing and pointer hits agree on which canvas or open dropdown list is in front,
 * while objects are enabled, moved, raised and destroyed. The canvas tests compare two views of
 * the same state: the order of the collected UI nodes, and the object a raycast at the screen's
 * centre returns. The dropdown tests raycast at a point where just an open list can be hit.
 */
#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/UiTree.h"

using engine::Canvas;
using engine::EventSystem;
using engine::GameObject;
using engine::Vector2;

namespace
{
class CanvasOrderTest : public UiFixture
{
  protected:
    // A canvas whose one image covers the whole screen, so the top-most canvas takes every point.
    Canvas* MakeCovering(const std::string& name, int sortingOrder)
    {
        GameObject* go = MakeCanvas(name, sortingOrder);
        MakeBox(name + " cover", go, {0, 0, 1280, 720});
        return go->GetComponent<Canvas>();
    }

    // The root canvases in drawing order, back to front.
    static std::string DrawingOrder()
    {
        // A name is added when the canvas changes from one node to the next. A canvas whose nodes
        // were split by another's would therefore appear twice and fail the comparison.
        std::string out;
        const Canvas* last = nullptr;
        for (const engine::UiNode& n : engine::CollectUiNodes())
            if (n.canvas != last)
            {
                last = n.canvas;
                out += (out.empty() ? "" : " ") + n.canvas->gameObject()->name();
            }
        return out;
    }

    static std::string TopMost()
    {
        // The centre of the 1280 x 720 screen lies inside any cover, so one point is enough to
        // find the front canvas.
        GameObject* hit = EventSystem::current()->Raycast({640, 360});
        return hit ? hit->name() : "";
    }
};

TEST_F(CanvasOrderTest, CanvasesDrawBySortingOrderThenSceneOrderHoweverTheyCameToBeEnabled)
{
    Canvas* a = MakeCovering("A", 0);
    GameObject* inner = MakeCanvas("Inner", 0); // inside A it draws as part of A; it takes no pointer
    inner->transform()->SetParent(a->transform(), false);
    Canvas* b = MakeCovering("B", 5);
    Canvas* c = MakeCovering("C", 0);
    Canvas* d = MakeCovering("D", 0);
    d->SetEnabled(false); // made before E, enabled after it
    Canvas* e = MakeCovering("E", 0);
    e->gameObject()->SetActive(false);

    struct Step
    {
        const char* what;
        std::function<void()> act;
        const char* order;
    };
    // The steps run in sequence and build on the state left by the earlier ones. Equal sorting
    // orders fall back to scene order: with A and B both at 6, B comes last and takes the pointer
    // from A. C drops out as soon as it is marked, before the harness step that completes the
    // removal, and c must not be used after that.
    const Step steps[] = {
        {"as built", [] {}, "A C B"},
        {"E's object activated", [&] { e->gameObject()->SetActive(true); }, "A C E B"},
        {"D enabled after E", [&] { d->SetEnabled(true); }, "A C D E B"},
        {"A disabled and enabled again",
         [&]
         {
             a->SetEnabled(false);
             a->SetEnabled(true);
         },
         "A C D E B"},
        {"C marked for removal", [&] { engine::Destroy(c->gameObject()); }, "A D E B"},
        {"C removed", [&] { harness.Step(); }, "A D E B"},
        {"A raised over B", [&] { a->sortingOrder = 6; }, "D E B A"},
        {"B on A's level", [&] { b->sortingOrder = 6; }, "D E A B"},
        {"Inner taken out of A", [&] { inner->transform()->SetParent(nullptr, false); }, "Inner D E A B"},
        {"D's object deactivated", [&] { d->gameObject()->SetActive(false); }, "Inner E A B"},
        {"D's object back", [&] { d->gameObject()->SetActive(true); }, "Inner D E A B"},
    };
    for (const Step& s : steps)
    {
        s.act();
        // The text after the last space names the front canvas: "B" for "A C B".
        const std::string order = s.order;
        EXPECT_EQ(DrawingOrder(), order) << s.what;
        // The last canvas drawn is the first hit.
        EXPECT_EQ(TopMost(), order.substr(order.rfind(' ') + 1) + " cover") << s.what;
    }
}

TEST_F(CanvasOrderTest, ANewSceneShowsOnlyItsOwnCanvases)
{
    MakeCovering("Old", 3);
    MakeCovering("Older", 0);
    harness.NewScene("Next");
    EXPECT_TRUE(Canvas::Enabled().empty()) << "an unloaded canvas stays listed";
    EXPECT_EQ(DrawingOrder(), "");
    EXPECT_EQ(TopMost(), "");
    // New sits at 0, below Old's 3, so a leftover Old would be drawn over it and take the hit.
    MakeCovering("New", 0);
    EXPECT_EQ(DrawingOrder(), "New");
    EXPECT_EQ(TopMost(), "New cover");
}

TEST_F(CanvasOrderTest, AnOpenListIsHitOnlyWhileItsDropdownIsOnAnActiveObject)
{
    GameObject* canvas = MakeCanvas("Canvas");
    // The panel covers the screen but takes no pointer itself; otherwise the checks made after it
    // is active again would find it.
    GameObject* panel = MakeBox("Panel", canvas, {0, 0, 1280, 720}, false);
    GameObject* box = MakeBox("Dropdown", panel, {100, 400, 200, 30});
    auto* dd = box->AddComponent<engine::Dropdown>();
    dd->AddOptions({"Baixo", "Alto"});
    const Vector2 row{200, 385}; // the first row, below the dropdown

    dd->Show();
    EXPECT_EQ(EventSystem::current()->Raycast(row), box);
    panel->SetActive(false);
    EXPECT_FALSE(EventSystem::IsPointerOverUI(row));
    panel->SetActive(true);
    EXPECT_FALSE(EventSystem::IsPointerOverUI(row)) << "the list closed with its parent";
    // Activating the panel does not reopen the list, so it has to be shown again before the
    // removal is tested.
    dd->Show();
    EXPECT_EQ(EventSystem::current()->Raycast(row), box);
    engine::Destroy(box);
    EXPECT_FALSE(EventSystem::IsPointerOverUI(row)) << "marked for removal";
    harness.Step();
    EXPECT_FALSE(EventSystem::IsPointerOverUI(row));
}

TEST_F(CanvasOrderTest, OverlappingOpenListsAreHitInSceneOrder)
{
    GameObject* canvas = MakeCanvas("Canvas");
    auto make = [&](const std::string& name)
    {
        auto* dd = MakeBox(name, canvas, {100, 400, 200, 30})->AddComponent<engine::Dropdown>();
        dd->AddOptions({"Baixo", "Alto"});
        return dd;
    };
    engine::Dropdown* first = make("First");
    first->SetEnabled(false);
    engine::Dropdown* second = make("Second");
    first->SetEnabled(true); // enabled after the second, listed before it
    first->Show();
    second->Show();
    // Both lists cover this point. Unlike canvases, where the last drawn is hit first, the
    // dropdown that stands earlier in the scene leads here.
    const std::vector<GameObject*> hits = EventSystem::current()->RaycastAll({200, 385});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], first->gameObject());
    EXPECT_EQ(hits[1], second->gameObject());
}
} // namespace
