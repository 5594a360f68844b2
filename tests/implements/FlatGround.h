#pragma once
// Level ground on the "Terrain" layer, side metres square around the origin, with the map's texture
// coordinates (both axes opposite to the world's), and templates spawned upright.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/Resources.h"
#include "engine/physics/MeshCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"

namespace testsupport
{
inline engine::Vector2 FlatGroundUV(engine::Vector3 p, float side) { return {0.5f - p.x / side, 0.5f - p.z / side}; }

inline engine::GameObject* MakeFlatGround(float side)
{
    engine::GameObject* g = engine::GameObject::Create("Terrain");
    g->layer = engine::Layers::NameToLayer("Terrain");
    auto mesh = std::make_shared<engine::CollisionMesh>();
    const float s = side / 2.0f;
    mesh->vertices = {{-s, 0, -s}, {-s, 0, s}, {s, 0, s}, {s, 0, -s}};
    for (const engine::Vector3& v : mesh->vertices)
        mesh->uv.push_back(FlatGroundUV(v, side));
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    g->AddComponent<engine::MeshCollider>()->SetSharedMesh(mesh);
    return g;
}

inline engine::GameObject* SpawnTemplate(const std::string& name, engine::Vector3 at)
{
    auto tpl = engine::Resources::Load<engine::Template>("templates/" + name);
    EXPECT_NE(tpl, nullptr) << name;
    return tpl ? engine::Instantiate(*tpl, at, engine::Quaternion::identity()) : nullptr;
}
} // namespace testsupport
