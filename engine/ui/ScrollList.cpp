/*
 * Fills a content rectangle with copies of a template row, stacked downwards. AddRow prepares the
 * template, places the copy by the number of rows so far and grows the content to fit; Build
 * clears and then adds a batch. Rows are held as references that may go empty, so readers check
 * each one.
 */
#include "engine/ui/ScrollList.h"

#include "engine/content/Resources.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scene.h"

namespace engine
{
void ScrollList::Reflect(TypeInfo<ScrollList>& type)
{
    type.Field("rowTemplate", &ScrollList::rowTemplate)
        .Field("content", &ScrollList::content)
        .Field("spacing", &ScrollList::spacing);
}

void ScrollList::Awake() { Prepare(); }

// The template may be set after Awake (lists built in code), so each row checks again.
void ScrollList::Prepare()
{
    GameObject* tmpl = rowTemplate.get();
    if (!tmpl)
        return;
    if (!content && tmpl->transform()->parent())
        content = tmpl->transform()->parent()->gameObject()->GetComponent<RectTransform>();
    // The template serves only as a pattern and stays hidden.
    if (tmpl->activeSelf())
        tmpl->SetActive(false);
}

GameObject* ScrollList::AddRow()
{
    Prepare();
    GameObject* tmpl = rowTemplate.get();
    RectTransform* parent = content.get();
    if (!tmpl || !parent)
    {
        Log::Warning("ScrollList on '" + gameObject()->name() + "': no row template or content to put rows in");
        return nullptr;
    }
    GameObject* row = Instantiate(tmpl, parent->transform());
    auto* tmplRt = tmpl->GetComponent<RectTransform>();
    auto* rowRt = row->GetComponent<RectTransform>();
    // With a template 40 high and spacing 5, the step is 45: the third row (index 2) sits 90 below
    // the template's position, and the content becomes 135 high.
    float step = (tmplRt ? tmplRt->sizeDelta.y : 0.0f) + spacing;
    int index = static_cast<int>(rows_.size());
    if (rowRt && tmplRt)
        rowRt->anchoredPosition.y = tmplRt->anchoredPosition.y - static_cast<float>(index) * step;
    row->SetName(tmpl->name() + " " + std::to_string(index));
    // The template is inactive, so the copy is switched on explicitly, once placed and named.
    row->SetActive(true);
    rows_.emplace_back(row);
    parent->sizeDelta.y = static_cast<float>(rows_.size()) * step;
    return row;
}

std::vector<GameObject*> ScrollList::Build(int count)
{
    Clear();
    std::vector<GameObject*> out;
    for (int i = 0; i < count; ++i)
        if (GameObject* row = AddRow())
            out.push_back(row);
    return out;
}

void ScrollList::Clear()
{
    for (const Ref<GameObject>& row : rows_)
        if (GameObject* g = row.get())
        {
            // Destruction can remain pending, so deactivating takes the row out of use at once.
            g->SetActive(false);
            Destroy(g);
        }
    rows_.clear();
    if (RectTransform* parent = content.get())
        parent->sizeDelta.y = 0.0f;
}

std::vector<GameObject*> ScrollList::rows() const
{
    std::vector<GameObject*> out;
    for (const Ref<GameObject>& row : rows_)
        if (GameObject* g = row.get(); g && !g->destroyPending())
            out.push_back(g);
    return out;
}
} // namespace engine
