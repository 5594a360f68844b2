/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * OnEnable and OnDisable maintain the shared registry that main() and allCameras() read. The
 * conversions all build on worldToCameraMatrix and projectionMatrix, which are computed afresh on
 * each call, so a changed field or pose takes effect at once.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/runtime/Screen.h"
#include "engine/scene/GameObject.h"

namespace engine
{
namespace
{
std::vector<Camera*>& registry()
{
    static std::vector<Camera*> all;
    return all;
}
std::uint64_t nextOrder = 0;
} // namespace

void Camera::Reflect(TypeInfo<Camera>& type)
{
    // These names are the keys in the data, so renaming one orphans saved values. targetTexture is
    // not listed and is therefore neither read nor written.
    type.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("depth", &Camera::depth)
        .Field("rect", &Camera::rect)
        .Field("postProcessing", &Camera::postProcessing);
}

void Camera::OnEnable()
{
    // Enabling a camera again gives it a new number and a place at the back, so it loses its
    // earlier rank.
    enableOrder_ = ++nextOrder;
    registry().push_back(this);
}

void Camera::OnDisable()
{
    auto& all = registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Camera* Camera::main()
{
    // The registry is in enable order, so "first" means first enabled.
    for (Camera* c : registry())
        if (c->CompareTag("MainCamera"))
            return c;
    return registry().empty() ? nullptr : registry().front();
}

std::vector<Camera*> Camera::allCameras()
{
    // Sorts a copy, because main() depends on the registry staying in enable order.
    std::vector<Camera*> out = registry();
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b)
                     { return a->depth != b->depth ? a->depth < b->depth : a->enableOrder_ < b->enableOrder_; });
    return out;
}

float Camera::pixelWidth() const
{
    float w = targetTexture ? static_cast<float>(targetTexture->width()) : static_cast<float>(Screen::width);
    // The floor of one pixel keeps aspect() from dividing by zero when the viewport or target is
    // empty.
    return std::max(1.0f, w * rect.width);
}

float Camera::pixelHeight() const
{
    float h = targetTexture ? static_cast<float>(targetTexture->height()) : static_cast<float>(Screen::height);
    return std::max(1.0f, h * rect.height);
}

float Camera::aspect() const { return pixelWidth() / pixelHeight(); }

Matrix4x4 Camera::worldToCameraMatrix() const
{
    return Matrix4x4::View(transform()->position(), transform()->rotation());
}

Matrix4x4 Camera::projectionMatrix() const
{
    if (orthographic)
    {
        // orthographicSize is half the height: 5 with an aspect of 2 spans -10..10 by -5..5.
        float h = orthographicSize, w = h * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const
{
    Vector4 clip = projectionMatrix() * (worldToCameraMatrix() * Vector4(world, 1.0f));
    // A point in the camera's own plane can have w = 0, so a tiny value stands in for the
    // division.
    float w = clip.w != 0.0f ? clip.w : 1e-6f;
    Vector3 local = transform()->InverseTransformPoint(world);
    // Clip -1..1 maps to 0..1, so clip.x = 0 lands at 0.5. z comes from the object's local space,
    // not from clip depth.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const
{
    Vector3 v = WorldToViewportPoint(world);
    float baseW = targetTexture ? static_cast<float>(targetTexture->width()) : static_cast<float>(Screen::width);
    float baseH = targetTexture ? static_cast<float>(targetTexture->height()) : static_cast<float>(Screen::height);
    // With rect.x and rect.width both 0.5 on a 1920 pixel target, v.x = 0.5 gives (0.5 + 0.25) *
    // 1920 = 1440.
    return {(rect.x + v.x * rect.width) * baseW, (rect.y + v.y * rect.height) * baseH, v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const
{
    Matrix4x4 inv = (projectionMatrix() * worldToCameraMatrix()).inverse();
    // The same viewport point is unprojected at both ends of clip depth, -1 and 1, to get the line
    // through it.
    Vector3 nearP = inv.MultiplyPoint({viewport.x * 2 - 1, viewport.y * 2 - 1, -1});
    Vector3 farP = inv.MultiplyPoint({viewport.x * 2 - 1, viewport.y * 2 - 1, 1});
    Vector3 dir = (farP - nearP).normalized();
    // z is the distance along the camera's forward axis.
    float along = Vector3::Dot(dir, transform()->forward());
    // Perspective lines meet at the camera position. Orthographic lines are parallel, so the near
    // point is moved back by the near distance and z counts from the camera.
    Vector3 origin = orthographic ? nearP - transform()->forward() * nearClipPlane : transform()->position();
    // A slanted line must go further to reach the same depth: with along = 0.5, a z of 10 needs 20
    // units.
    return origin + dir * (along > 1e-6f ? viewport.z / along : viewport.z);
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const
{
    Matrix4x4 inv = (projectionMatrix() * worldToCameraMatrix()).inverse();
    Vector3 nearP = inv.MultiplyPoint({viewport.x * 2 - 1, viewport.y * 2 - 1, -1});
    Vector3 farP = inv.MultiplyPoint({viewport.x * 2 - 1, viewport.y * 2 - 1, 1});
    // The ray starts on the near plane, not at the camera, and viewport.z is ignored.
    return Ray(nearP, farP - nearP);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const
{
    float baseW = targetTexture ? static_cast<float>(targetTexture->width()) : static_cast<float>(Screen::width);
    float baseH = targetTexture ? static_cast<float>(targetTexture->height()) : static_cast<float>(Screen::height);
    // Undoes WorldToScreenPoint, so rect needs a non-zero size: pixel 1440 of 1920 with x and
    // width 0.5 gives (0.75 - 0.5) / 0.5 = 0.5.
    return ViewportPointToRay({(screen.x / baseW - rect.x) / rect.width, (screen.y / baseH - rect.y) / rect.height, 0});
}
} // namespace engine
