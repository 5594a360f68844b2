/*
 * Keeps a chosen index into a list of texts and an open or closed state, and works out where the
 * open rows lie on screen. EventSystem uses ListRect to find open lists and sends the click to the
 * dropdown's object, where OnPointerClick uses RowAt to tell a pick from a toggle. Changes of
 * index go through Clamp, so value_ stays usable for the caption.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/ui/EnabledList.h"
#include "engine/ui/RectTransform.h"

namespace engine
{
void Dropdown::Reflect(TypeInfo<Dropdown>& type)
{
    type.Field("options", &Dropdown::options)
        .Field("value", &Dropdown::value_)
        .Field("captionText", &Dropdown::captionText)
        .Field("onValueChanged", &Dropdown::onValueChanged)
        .Method("SetValue", &Dropdown::SetValue);
}

void Dropdown::Awake()
{
    Selectable::Awake();
    if (!captionText)
        captionText = GetComponentInChildren<Text>(true);
    // The loaded index may lie outside the loaded options, and RefreshShownValue indexes without a
    // check.
    value_ = Clamp(value_);
    RefreshShownValue();
}

// Every hit test asks for the open lists.
const std::vector<Dropdown*>& Dropdown::Enabled() { return EnabledList<Dropdown>::All(); }

void Dropdown::OnEnable() { EnabledList<Dropdown>::Join(this); }

void Dropdown::OnDisable()
{
    EnabledList<Dropdown>::Leave(this);
    Selectable::OnDisable();
    // A dropdown that is enabled again starts closed.
    expanded_ = false;
}

int Dropdown::Clamp(int index) const
{
    return options.empty() ? 0 : Mathf::Clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValue(int index)
{
    index = Clamp(index);
    // Picking the current option again runs no listeners.
    if (index == value_)
        return;
    SetValueWithoutNotify(index);
    onValueChanged.Invoke(Variant(value_));
}

void Dropdown::SetValueWithoutNotify(int index)
{
    value_ = Clamp(index);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& more)
{
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions()
{
    options.clear();
    value_ = 0;
    expanded_ = false;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue()
{
    if (Text* caption = captionText.get())
        caption->text = options.empty() ? std::string() : options[static_cast<std::size_t>(value_)];
}

void Dropdown::Show() { expanded_ = IsInteractable() && !options.empty(); }

void Dropdown::Hide() { expanded_ = false; }

Rect Dropdown::RowRect(int index) const
{
    auto* rt = GetComponent<RectTransform>();
    if (!rt)
        return {};
    Rect own = rt->GetScreenRect();
    float rows = static_cast<float>(options.size());
    // Below the dropdown when the list fits there, else above it.
    bool below = own.y - rows * own.height >= 0.0f;
    // With height 20 and three rows, a dropdown at y 100 puts row 0 at 80 and row 2 at 40. At y 30
    // the list does not fit below, so row 0 goes to 90 and row 2 to 50, just above the dropdown.
    // Row 0 is the top one either way.
    float y = below ? own.y - static_cast<float>(index + 1) * own.height
                    : own.yMax() + (rows - 1.0f - static_cast<float>(index)) * own.height;
    return {own.x, y, own.width, own.height};
}

Rect Dropdown::ListRect() const
{
    if (options.empty())
        return {};
    Rect first = RowRect(0), last = RowRect(static_cast<int>(options.size()) - 1);
    // The last row is the lowest, so the list spans from its bottom to the top of row 0.
    float y0 = std::min(first.y, last.y);
    return {first.x, y0, first.width, std::max(first.yMax(), last.yMax()) - y0};
}

int Dropdown::RowAt(Vector2 p) const
{
    if (!expanded_)
        return -1;
    for (int i = 0; i < static_cast<int>(options.size()); ++i)
        if (RowRect(i).Contains(p))
            return i;
    return -1;
}

void Dropdown::OnPointerClick(const PointerEventData& e)
{
    if (!IsInteractable())
        return;
    if (int row = RowAt(e.position); row >= 0)
    {
        // Closed before the value changes, so listeners already see a closed list and may open it
        // again.
        Hide();
        SetValue(row);
        return;
    }
    if (expanded_)
        Hide();
    else
        Show();
}
} // namespace engine
