/*
 * Checks a list that clones a row template inside a scrolling viewport. The fixture builds view,
 * content and template, and each test calls Build and then inspects the rows or drives them with
 * simulated drags and clicks. Row positions, clipping, scroll limits and the split between drag
 * and click all depend on the fixture's sizes, so changing one of them shifts the expected
 * numbers.
 */
#include "engine/ui/ScrollList.h"
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

namespace
{
// A 300 x 200 viewport at (100, 100) whose content hangs from its top edge, with a 40-unit row template.
class ScrollListTest : public UiFixture
{
  protected:
    ScrollListTest()
    {
        GameObject* canvas = MakeCanvas("Canvas");
        view = MakeBox("View", canvas, {100, 100, 300, 200});
        GameObject* contentGo = MakeBox("Content", view, {0, 0, 0, 0}, false);
        content = contentGo->GetComponent<RectTransform>();
        // MakeBox anchors to the lower-left corner, so the anchors are replaced to hang the
        // content from the view's top edge at full width. Its height starts at 0 and is set by
        // Build.
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 0};
        row = MakeBox("Row", contentGo, {0, 0, 0, 0});
        auto* rowRt = row->GetComponent<RectTransform>();
        rowRt->anchorMin = {0, 1};
        rowRt->anchorMax = {1, 1};
        rowRt->pivot = {0.5f, 1};
        rowRt->sizeDelta = {0, 40};
        MakeBox("Label", row, {0, 0, 100, 40}, false)->AddComponent<engine::Text>()->text = "template";
        row->AddComponent<engine::Button>();
        scroll = view->AddComponent<engine::ScrollRect>();
        list = view->AddComponent<engine::ScrollList>();
        list->rowTemplate = row;
        list->spacing = 10;
    }

    GameObject* view = nullptr;
    GameObject* row = nullptr;
    RectTransform* content = nullptr;
    engine::ScrollRect* scroll = nullptr;
    engine::ScrollList* list = nullptr;
};

TEST_F(ScrollListTest, BuildsRowsFromTheTemplateOneBelowTheOther)
{
    std::vector<GameObject*> rows = list->Build(6);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_FALSE(row->activeSelf()); // the template stays hidden
    for (int i = 0; i < 6; ++i)
    {
        GameObject* r = rows[static_cast<std::size_t>(i)];
        EXPECT_TRUE(r->activeInHierarchy());
        EXPECT_EQ(r->transform()->parent(), content->transform());
        ASSERT_NE(r->GetComponentInChildren<engine::Text>(), nullptr); // the template's children came along
        // Each row needs a label of its own; a shared one would show the same text in all of them.
        EXPECT_NE(r->GetComponentInChildren<engine::Text>(), row->GetComponentInChildren<engine::Text>(true));
        engine::Rect rect = r->GetComponent<RectTransform>()->GetScreenRect();
        // Rows are 40 tall with a gap of 10, so their tops go down in steps of 50 from the view's
        // top at 100 + 200 = 300.
        EXPECT_FLOAT_EQ(rect.yMax(), 300.0f - 50.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(rect.height, 40.0f);
        EXPECT_FLOAT_EQ(rect.width, 300.0f);
    }
    // 6 x (40 + 10): the gap below the last row counts too.
    EXPECT_FLOAT_EQ(content->sizeDelta.y, 300.0f);

    list->Clear();
    EXPECT_EQ(list->rowCount(), 0);
    rows = list->Build(2);
    // The child count is read only after a frame has run; the six old rows must have left the
    // hierarchy by then.
    harness.Step();
    EXPECT_EQ(content->transform()->childCount(), 3); // the template and the two new rows
    EXPECT_FLOAT_EQ(rows[0]->GetComponent<RectTransform>()->GetScreenRect().yMax(), 300.0f);
}

TEST_F(ScrollListTest, RowsOutsideTheViewportAreClippedAndDraggingScrollsWithinBounds)
{
    std::vector<GameObject*> rows = list->Build(6);         // 300 tall in a 200-tall view: 100 of overhang
    Vector2 fifthRow = engine::UiDriver::CenterOf(rows[4]); // centre at y = 80: below the view
    EXPECT_FALSE(engine::EventSystem::IsPointerOverUI({fifthRow.x, fifthRow.y}));
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);

    // The content rises by the 100 of overhang and no further, from 300 to 400. The fifth row's
    // centre goes from 80 to 180, inside the view's 100 to 300.
    driver.Drag({250, 150}, {250, 400}); // far more than the overhang
    EXPECT_FLOAT_EQ(content->GetScreenRect().yMax(), 400.0f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
    EXPECT_TRUE(engine::EventSystem::IsPointerOverUI(engine::UiDriver::CenterOf(rows[4])));

    driver.Drag({250, 150}, {250, -500});
    EXPECT_FLOAT_EQ(content->GetScreenRect().yMax(), 300.0f);
}

TEST_F(ScrollListTest, DraggingTheListDoesNotClickTheRowItStartedOn)
{
    std::vector<GameObject*> rows = list->Build(6);
    int clicks = 0;
    rows[0]->GetComponent<engine::Button>()->onClick.AddListener([&](const engine::Variant&) { ++clicks; });
    Vector2 p = engine::UiDriver::CenterOf(rows[0]);
    driver.Drag(p, p + Vector2{0, 60});
    EXPECT_EQ(clicks, 0);
    // A drag of 60 can carry the 40-unit first row out over the view's top edge, so the list is
    // scrolled back before the row is clicked.
    scroll->SetVerticalNormalizedPosition(1.0f);
    ASSERT_TRUE(driver.Click(rows[0]));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollListTest, WithoutATemplateNoRowIsMade)
{
    list->rowTemplate = nullptr;
    // A missing template gives an empty list and a log line, so a caller must not index the result
    // by the count it asked for.
    EXPECT_TRUE(list->Build(3).empty());
    EXPECT_TRUE(harness.LogContains("no row template"));
}
} // namespace
