/*
 * Drives the on-screen map by moving, turning and scaling UI rectangles after the followed object
 * has moved. Start connects the buttons, restores the stored zoom and schedules the ground
 * texture; LateUpdate then applies position, heading and zoom. The zoom buttons change just a
 * number, which takes effect at the next LateUpdate and is stored on focus loss or quit.
 */
#include "economy/MiniMap.h"

#include "engine/math/Quaternion.h"
#include "engine/storage/PlayerPrefs.h"
#include "terrain/SplatMapManager.h"

using namespace engine;

void MiniMap::Reflect(TypeInfo<MiniMap>& type)
{
    type.Field("Target", &MiniMap::Target)
        .Field("splatMap", &MiniMap::splatMap)
        .Field("minimapView", &MiniMap::minimapView)
        .Field("miniMapZoomArea", &MiniMap::miniMapZoomArea)
        .Field("targetUI", &MiniMap::targetUI)
        .Field("miniMapRaw", &MiniMap::miniMapRaw)
        .Field("missionTargetUI", &MiniMap::missionTargetUI)
        .Field("toggleMinimapButton", &MiniMap::toggleMinimapButton)
        .Field("zoomMin", &MiniMap::zoomMin)
        .Field("zoomPlus", &MiniMap::zoomPlus)
        .Method("SetTarget", &MiniMap::SetTarget)
        .Method("ToggleMinimap", &MiniMap::ToggleMinimap)
        .Method("HideMissionTarget", &MiniMap::HideMissionTarget)
        .Method("GetSplatMap", &MiniMap::GetSplatMap);
}

void MiniMap::Awake() { Instance = this; }

void MiniMap::OnDestroy()
{
    if (Instance.get() == this)
        Instance = nullptr;
}

void MiniMap::Start()
{
    // The listeners keep a Ref and resolve it at each press, so a press without a live map does
    // nothing.
    Ref<MiniMap> self(this);
    auto bind = [&](const Ref<Button>& button, void (MiniMap::*action)())
    {
        if (Button* b = button.get())
            b->onClick.AddListener(
                [self, action](const Variant&)
                {
                    if (MiniMap* m = self.get())
                        (m->*action)();
                });
    };
    bind(toggleMinimapButton, &MiniMap::ToggleMinimap);
    bind(zoomMin, &MiniMap::ZoomOut);
    bind(zoomPlus, &MiniMap::ZoomIn);
    zoomScale = PlayerPrefs::GetFloat(kZoomKey, 0.5f);
    // The index map is loaded by then.
    Invoke("GetSplatMap", 5.0f);
}

void MiniMap::ZoomOut()
{
    // At 1.0 a press gives 0.5; at 0.5 the test fails, so the scale does not reach zero.
    if (zoomScale > kZoomStep)
        zoomScale -= kZoomStep;
}

void MiniMap::ZoomIn()
{
    if (zoomScale < kZoomMax)
        zoomScale += kZoomStep;
}

void MiniMap::SetMissionTarget(const Vector3& worldPoint)
{
    if (RectTransform* marker = missionTargetUI.get())
    {
        marker->gameObject()->SetActive(true);
        // The signs are opposite to those LateUpdate gives the raw map, so the two offsets cancel
        // out when the followed object stands on the mission point.
        marker->anchoredPosition = {-worldPoint.x, -worldPoint.z};
    }
}

void MiniMap::HideMissionTarget()
{
    if (RectTransform* marker = missionTargetUI.get())
        marker->gameObject()->SetActive(false);
}

void MiniMap::ToggleMinimap()
{
    if (GameObject* view = minimapView.get())
        view->SetActive(!view->activeSelf());
}

void MiniMap::GetSplatMap()
{
    Image* image = splatMap.get();
    SplatMapManager* ground = SplatMapManager::Instance.get();
    // Also returns when the texture is already assigned, so repeated calls are harmless.
    if (!image || !ground || !ground->indexMapTexture || image->texture == ground->indexMapTexture)
        return;
    image->texture = ground->indexMapTexture;
}

void MiniMap::LateUpdate()
{
    Transform* target = Target.get();
    GameObject* view = minimapView.get();
    // A hidden map is not updated; it catches up at the first LateUpdate after it is shown.
    if (!target || !targetUI || !view || !view->activeInHierarchy())
        return;
    const Vector3 at = target->position();
    if (RectTransform* raw = miniMapRaw.get())
        raw->anchoredPosition = {at.x, at.z}; // one world metre is one canvas unit
    if (RectTransform* area = miniMapZoomArea.get())
    {
        // The half turn is added to the heading: a target facing 90 degrees turns the area to 270.
        area->transform()->SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, target->eulerAngles().y + 180.0f));
        area->transform()->SetLocalScale({zoomScale, zoomScale, zoomScale});
    }
}

void MiniMap::StoreZoom()
{
    PlayerPrefs::SetFloat(kZoomKey, zoomScale);
    PlayerPrefs::Save();
}

void MiniMap::OnApplicationFocus(bool focused)
{
    if (focused)
    {
        forceSave = false;
        return;
    }
    // One focus loss writes once; further losses are ignored until focus returns and clears the
    // flag.
    if (forceSave)
        return;
    StoreZoom();
    forceSave = true;
}

void MiniMap::OnApplicationQuit() { StoreZoom(); }
