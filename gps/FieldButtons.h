#pragma once
#include <functional>
#include <memory>

#include "engine/scene/Component.h"
#include "gps/FieldSurvey.h"

namespace engine
{
class Image;
class Texture2D;
} // namespace engine

namespace gps
{
/// The map image's rectangle size in canvas units (its own size when its anchors meet, else its parent's
/// stretched part).
engine::Vector2 RectSize(const engine::GameObject& image);

/// Rebuilds the numbered field buttons on the map image: every old child goes, the map is shown, and one copy
/// of the template per field sits at (w × (cx / S − 0.5), h × (cy / S − 0.5)) with its number as text. A click
/// hands the number to pick.
void CreateFieldButtons(engine::Image* mapImage, engine::GameObject* buttonTemplate,
                        std::shared_ptr<engine::Texture2D> map, const FieldTable& table, float S,
                        const std::function<void(int)>& pick);
} // namespace gps
