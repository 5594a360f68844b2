#pragma once
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace engine
{
enum class ScaleMode
{
    ConstantPixelSize,
    ScaleWithScreenSize
};

/// Sizes a canvas for the screen: a constant factor, or the ratio to a reference resolution, blended
/// between width (0) and height (1) in log space so that halving and doubling weigh the same.
class CanvasScaler : public Behaviour
{
    ENGINE_COMPONENT(CanvasScaler, engine::Behaviour)
  public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    Vector2 referenceResolution{800.0f, 600.0f};
    float matchWidthOrHeight = 0.0f;

    static void Reflect(TypeInfo<CanvasScaler>& type);

    /// Screen pixels per canvas unit for a screen of that size.
    float ScaleFor(int screenWidth, int screenHeight) const;
};

template <> struct EnumTraits<ScaleMode>
{
    static constexpr bool kDefined = true;
    static constexpr bool kSaveAsNumber = false;
    static constexpr std::pair<ScaleMode, const char*> kEntries[] = {
        {ScaleMode::ConstantPixelSize, "ConstantPixelSize"}, {ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"}};
};
} // namespace engine
