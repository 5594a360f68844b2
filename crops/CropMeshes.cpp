#include "crops/CropMeshes.h"

#include <cmath>

#include "crops/CultureStages.h"
#include "engine/math/Quaternion.h"

using namespace engine;

namespace CropMeshes
{
namespace
{
struct Builder
{
    std::vector<Vector3> v;
    std::vector<Vector2> uv;
    std::vector<std::vector<int>> subs = std::vector<std::vector<int>>(4);
    // The planted rotation stands the plant up, so the mesh is made lying in that frame.
    Quaternion toPlant = Quaternion::Inverse(Quaternion::Euler(270.0f, 0.0f, 0.0f));

    /// A vertical card of width w and height h turned by yaw degrees, seen from both sides.
    void Card(int sub, float w, float h, float yawDeg, float lift = 0.0f)
    {
        Quaternion yaw = Quaternion::Euler(0.0f, yawDeg, 0.0f);
        int base = static_cast<int>(v.size());
        Vector3 corners[4] = {
            {-w * 0.5f, lift, 0}, {w * 0.5f, lift, 0}, {w * 0.5f, lift + h, 0}, {-w * 0.5f, lift + h, 0}};
        Vector2 uvs[4] = {{0.1f, 0.1f}, {0.9f, 0.1f}, {0.9f, 0.9f}, {0.1f, 0.9f}};
        for (int k = 0; k < 4; ++k)
        {
            v.push_back(toPlant * (yaw * corners[k]));
            uv.push_back(uvs[k]);
        }
        Quad(sub, base);
    }
    /// A level leaf spread of side w at height h, seen from above and below.
    void Spread(int sub, float w, float h, float yawDeg)
    {
        Quaternion yaw = Quaternion::Euler(0.0f, yawDeg, 0.0f);
        int base = static_cast<int>(v.size());
        float r = w * 0.5f;
        Vector3 corners[4] = {{-r, h, -r}, {r, h, -r}, {r, h, r}, {-r, h, r}};
        Vector2 uvs[4] = {{0.1f, 0.1f}, {0.9f, 0.1f}, {0.9f, 0.9f}, {0.1f, 0.9f}};
        for (int k = 0; k < 4; ++k)
        {
            v.push_back(toPlant * (yaw * corners[k]));
            uv.push_back(uvs[k]);
        }
        Quad(sub, base);
    }
    void Quad(int sub, int base)
    {
        auto& t = subs[static_cast<std::size_t>(sub)];
        for (int i : {0, 2, 1, 0, 3, 2, 0, 1, 2, 0, 2, 3})
            t.push_back(base + i);
    }
};
} // namespace

std::shared_ptr<Mesh> Make(bool far)
{
    Builder b;
    // Cards give the plant its side view, a level spread its look from above.
    if (far)
    {
        b.Card(0, 0.6f, 1.0f, 45.0f);
        b.Spread(0, 0.55f, 0.8f, 45.0f);
        b.Spread(1, 0.5f, 0.08f, 20.0f);
        b.Card(2, 0.12f, 0.4f, 45.0f);
        b.Spread(3, 0.3f, 0.12f, 45.0f);
    }
    else
    {
        for (float yaw : {0.0f, 60.0f, 120.0f})
            b.Card(0, 0.6f, 1.0f, yaw);
        b.Spread(0, 0.55f, 0.8f, 45.0f);
        b.Spread(0, 0.45f, 0.5f, 10.0f);
        for (float yaw : {30.0f, 120.0f})
            b.Card(1, 0.5f, 0.25f, yaw);
        b.Spread(1, 0.5f, 0.08f, 20.0f);
        for (float yaw : {0.0f, 90.0f})
            b.Card(2, 0.12f, 0.4f, yaw);
        b.Spread(2, 0.2f, 0.4f, 0.0f);
        for (float yaw : {20.0f, 110.0f})
            b.Card(3, 0.3f, 0.15f, yaw);
        b.Spread(3, 0.3f, 0.12f, 45.0f);
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = far ? "crop_far" : "crop";
    mesh->SetVertices(std::move(b.v));
    mesh->SetUV(std::move(b.uv));
    mesh->SetSubMeshCount(4);
    for (int s = 0; s < 4; ++s)
        mesh->SetTriangles(std::move(b.subs[static_cast<std::size_t>(s)]), s);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Texture2D> MakeStageAtlas()
{
    // Young plants pale green, growing ones deep green, ripe ones in the crop's harvest colour.
    static const Color byStage[16] = {
        {0.55f, 0.78f, 0.35f}, {0.32f, 0.62f, 0.20f}, {0.20f, 0.48f, 0.14f}, {0.86f, 0.74f, 0.30f},
        {0.60f, 0.80f, 0.40f}, {0.38f, 0.66f, 0.25f}, {0.26f, 0.52f, 0.18f}, {0.66f, 0.55f, 0.22f},
        {0.55f, 0.76f, 0.35f}, {0.34f, 0.60f, 0.22f}, {0.50f, 0.60f, 0.18f}, {0.95f, 0.80f, 0.10f},
        {0.58f, 0.80f, 0.38f}, {0.40f, 0.66f, 0.26f}, {0.62f, 0.66f, 0.30f}, {0.88f, 0.76f, 0.42f}};
    const int cell = 8, side = cell * 4;
    auto atlas = std::make_shared<Texture2D>(side, side);
    atlas->name = "crop_stage_atlas";
    atlas->filterMode = FilterMode::Point;
    atlas->wrapMode = TextureWrapMode::Clamp;
    for (int stage = 0; stage < 16; ++stage)
    {
        Vector2 o = CultureStages::GetMaterialStageOffset(stage);
        int x0 = static_cast<int>(o.x * side), y0 = static_cast<int>(o.y * side);
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x)
                atlas->SetPixel(x0 + x, y0 + y, byStage[stage]);
    }
    atlas->Apply();
    return atlas;
}
} // namespace CropMeshes
