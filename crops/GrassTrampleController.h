#pragma once
#include <memory>

#include "engine/math/Vector2.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

/// The grass trample mask over the ground: it starts from the ground-type map (grass grows only on the grass
/// grounds), fades back every frame, and the farmer and the driven vehicle's wheels press it where they pass.
/// The grass material reads it to lay blades down.
class GrassTrampleController : public engine::Behaviour
{
    ENGINE_COMPONENT(GrassTrampleController, engine::Behaviour)
  public:
    static inline engine::Ref<GrassTrampleController> Instance;

    std::shared_ptr<engine::Texture2D> maskTexture;
    float brushSize = 1.5f; ///< stamp size, world metres
    float fadeSpeed = 0.3f;
    engine::Ref<engine::Transform> player;
    engine::Ref<engine::Renderer> targetMeshRenderer;
    std::shared_ptr<engine::Material> grassMaterial;

    static void Reflect(engine::TypeInfo<GrassTrampleController>& type);

    /// (Re)makes the mask from the ground-type map, or all standing grass without one.
    void LoadAtStart();
    void SendPositionToGrass(const engine::Transform* target);
    void SendPositionToGrass(const engine::Vector3& world);
    engine::Vector2 WorldToMaskUV(const engine::Vector3& world) const;
    float GetBrushSizeInUV(float size) const;

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void BindMask();
    float carry_ = 0.0f;
};
