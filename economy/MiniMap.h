/*
 * Declares the map component, which other code reaches through Instance to set the followed object
 * or the mission marker. The widgets are optional handles that the methods test before use.
 */
#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

/// The small map on screen: the ground-type map around the followed object (the driven vehicle or the
/// farmer), turned with its heading, zoomable in steps of 0.5, with the mission marker.
class MiniMap : public engine::Behaviour
{
    ENGINE_COMPONENT(MiniMap, engine::Behaviour)
  public:
    static inline engine::Ref<MiniMap> Instance;
    static constexpr const char* kZoomKey = "ZoomScaleMiniMap";
    static constexpr float kZoomStep = 0.5f;
    static constexpr float kZoomMax = 5.0f;

    // While this is null the map stays as it was last drawn.
    engine::Ref<engine::Transform> Target;
    engine::Ref<engine::Image> splatMap;
    engine::Ref<engine::GameObject> minimapView;
    engine::Ref<engine::RectTransform> miniMapZoomArea;
    // LateUpdate tests that this is present but does not move it.
    engine::Ref<engine::RectTransform> targetUI;
    engine::Ref<engine::RectTransform> miniMapRaw;
    engine::Ref<engine::RectTransform> missionTargetUI;
    engine::Ref<engine::Button> toggleMinimapButton;
    engine::Ref<engine::Button> zoomMin;
    engine::Ref<engine::Button> zoomPlus;
    // The buttons move this between kZoomStep and kZoomMax; Start replaces it with the stored
    // value.
    float zoomScale = 0.5f;
    // True once the zoom has been stored for the current loss of focus.
    bool forceSave = false;

    static void Reflect(engine::TypeInfo<MiniMap>& type);

    void SetTarget(engine::Transform* target) { Target = target; }
    void SetMissionTarget(const engine::Vector3& worldPoint);
    void HideMissionTarget();
    void ToggleMinimap();
    void GetSplatMap();
    void ZoomOut();
    void ZoomIn();

  protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

  private:
    void StoreZoom();
};
