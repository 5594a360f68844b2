/*
 * Lays out one clickable button per surveyed field over a map image, turning pixel centres into
 * offsets from the image's middle. RectSize first works out the image's size through its parents,
 * since each offset is scaled by it.
 */
#include "gps/FieldButtons.h"

#include "engine/content/Resources.h"
#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace gps
{
Vector2 RectSize(const GameObject& image)
{
    auto* rt = image.GetComponent<RectTransform>();
    if (!rt)
        return {};
    Vector2 size = rt->sizeDelta;
    if (rt->anchorMin == rt->anchorMax)
        return size;
    // A stretched rectangle adds its sizeDelta to its share of the parent: with anchors 0 to 1, a
    // parent 800 wide and a sizeDelta of -20, the width is 780. The recursion ends at an
    // unstretched ancestor, or at 1280 by 720 when there is no parent.
    Transform* parent = image.transform()->parent();
    Vector2 parentSize = parent ? RectSize(*parent->gameObject()) : Vector2{1280.0f, 720.0f};
    return {size.x + parentSize.x * (rt->anchorMax.x - rt->anchorMin.x),
            size.y + parentSize.y * (rt->anchorMax.y - rt->anchorMin.y)};
}

void CreateFieldButtons(Image* mapImage, GameObject* buttonTemplate, std::shared_ptr<Texture2D> map,
                        const FieldTable& table, float S, const std::function<void(int)>& pick)
{
    if (!mapImage)
    {
        Log::Warning("GPS: sem imagem do mapa para os botões dos campos");
        return;
    }
    Transform* parent = mapImage->transform();
    // Works on its own copy of the child list, so changes to the children during the loop cannot
    // disturb it.
    std::vector<Transform*> old = parent->children();
    for (Transform* child : old)
        if (child->gameObject() != buttonTemplate && !child->gameObject()->destroyPending())
        {
            // A button's own click may be what rebuilds them: hide it now, it goes at the frame's end.
            child->gameObject()->SetActive(false);
            Destroy(child->gameObject());
        }
    mapImage->texture = std::move(map);
    if (!buttonTemplate)
    {
        Log::Warning("GPS: sem modelo de botão de campo; nenhum botão criado");
        return;
    }
    buttonTemplate->SetActive(false); // only its copies are buttons
    Vector2 size = RectSize(*mapImage->gameObject());
    for (const Field& f : table.fields)
    {
        GameObject* copy = Instantiate(buttonTemplate, parent);
        copy->SetName(Format("Campo {0}", f.id));
        if (auto* rt = copy->GetComponent<RectTransform>())
        {
            // For example, with a width of 800, S of 512 and a centre at x = 128, the offset is
            // 800 × (0.25 − 0.5) = −200.
            rt->anchoredPosition = {size.x * (f.center.x / S - 0.5f), size.y * (f.center.y / S - 0.5f)};
            copy->transform()->SetLocalScale(Vector3::one());
            copy->transform()->SetLocalRotation(Quaternion::identity());
        }
        if (Text* label = copy->GetComponentInChildren<Text>(true))
            label->text = Format("{0}", f.id);
        if (auto* button = copy->GetComponent<Button>())
        {
            // The number is copied because f refers into the table, which a later survey may
            // replace before the click.
            const int id = f.id;
            button->onClick.AddListener([pick, id](const Variant&) { pick(id); });
        }
        // Activated last, once position, text and handler are in place.
        copy->SetActive(true);
    }
}
} // namespace gps
