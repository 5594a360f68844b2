#pragma once
#include <memory>
#include <vector>

#include "engine/content/RefCodec.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

namespace engine
{
enum class CameraClearFlags
{
    Skybox,
    SolidColor,
    Depth,
    Nothing
};
template <> struct EnumTraits<CameraClearFlags>
{
    static constexpr bool kDefined = true;
    static constexpr bool kSaveAsNumber = false;
    static constexpr std::pair<CameraClearFlags, const char*> kEntries[] = {
        {CameraClearFlags::Skybox, "Skybox"},
        {CameraClearFlags::SolidColor, "SolidColor"},
        {CameraClearFlags::Depth, "Depth"},
        {CameraClearFlags::Nothing, "Nothing"}};
};

/// Renders the layers in cullingMask from its object's pose, into the screen or a target texture.
class Camera : public Behaviour
{
    ENGINE_COMPONENT(Camera, Behaviour)
  public:
    float fieldOfView = 60.0f; ///< vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    LayerMask cullingMask = LayerMask::Everything();
    float depth = 0.0f;         ///< lower draws first
    Rect rect{0, 0, 1, 1};      ///< viewport, fractions of the target
    bool postProcessing = true; ///< tone and vignette pass over this camera's picture, while a volume is active
    std::shared_ptr<RenderTexture> targetTexture;

    static void Reflect(TypeInfo<Camera>& type);

    /// The enabled camera tagged "MainCamera", else the first enabled camera; null when none.
    static Camera* main();
    /// Enabled cameras in depth order (ties: the order they were enabled).
    static std::vector<Camera*> allCameras();

    /// Pixel size of what this camera draws into (its target, or the screen), times its viewport rect.
    float pixelWidth() const;
    float pixelHeight() const;
    float aspect() const;
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    /// Screen points have their origin at the lower left, in pixels; z is the distance along the view.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::uint64_t enableOrder_ = 0;
};
} // namespace engine
