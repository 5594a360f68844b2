#pragma once
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"
#include "terrain/TerrainData.h"

/// The authored ground layout of a map as a ground-type texture over the terrain's texture coordinates: each
/// texel holds the colour of one ground type (roads, the yard, the fields, grass), row 0 at v = 0.
namespace GroundMap
{
/// The colour of a ground type by name ("Grass1", "Asphalt", ...); false when the name is unknown.
bool ColorOf(const std::string& ground, engine::Rgba8& out);
/// Paints the layout at data.groundResolution texels a side. u = 1 lies at the map's smallest x and v = 1 at its
/// smallest z, as on the terrain mesh.
std::shared_ptr<engine::Texture2D> Paint(const TerrainData& data, const std::string& file);
} // namespace GroundMap
