#pragma once
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

/// The built-in crop drawing: a mesh with the sub-meshes crop, weeds, corn stalk and other stalks, made in
/// the plant's own frame (it stands up under the planted rotation (270, 0, 0)), and the 4 x 4 stage atlas.
namespace CropMeshes
{
/// near: crossed double-sided leaves; far: one double-sided card per sub-mesh.
std::shared_ptr<engine::Mesh> Make(bool far);
/// One flat colour per stage cell, laid out as the stage table's atlas offsets read it.
std::shared_ptr<engine::Texture2D> MakeStageAtlas();
} // namespace CropMeshes
