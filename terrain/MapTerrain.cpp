/*
 * Builds a height grid from terrain data and derives the render mesh, collider, ground texture and
 * drawn chunks from it. Awake loads and sanitizes the data, then runs Build; SampleHeight and
 * TextureCoordAt later answer from the stored heights and data without reading the mesh. The grid
 * is centred on the object's origin. The query methods repeat Build's centring, triangle split and
 * texture direction, so a change to one of these has to be made in both places.
 */
#include "terrain/MapTerrain.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Resources.h"
#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"
#include "terrain/GroundMap.h"

using namespace engine;

void MapTerrain::Reflect(TypeInfo<MapTerrain>& type)
{
    type.Field("terrainData", &MapTerrain::terrainData).Field("material", &MapTerrain::material);
}

void MapTerrain::Awake()
{
    if (auto loaded = Resources::LoadRecord<TerrainData>(terrainData))
        data_ = *loaded;
    else
    {
        // A missing file still gives the player level ground to stand on.
        Log::Warning("MapTerrain '" + gameObject()->name() + "': terrain data '" + terrainData +
                     "' not found, using level ground");
        data_ = TerrainData{};
        data_.rollAmplitude = 0.0f;
    }
    // Runs for loaded and fallback data alike, and before Build, which divides by data_.cells and
    // data_.chunks.
    data_.Sanitize(terrainData);
    Build();
}

// Clamping lets callers ask one step past the border and get the border height, which the normals
// in Build rely on.
float MapTerrain::GridHeight(int column, int row) const
{
    const int side = data_.cells + 1;
    column = std::clamp(column, 0, data_.cells);
    row = std::clamp(row, 0, data_.cells);
    return heights_[static_cast<std::size_t>(row) * side + column];
}

void MapTerrain::Build()
{
    const int cells = data_.cells, side = cells + 1;
    const Vector2 size = data_.size, half = size * 0.5f;
    const float dx = size.x / static_cast<float>(cells), dz = size.y / static_cast<float>(cells);
    heights_.assign(static_cast<std::size_t>(side) * side, 0.0f);
    std::vector<Vector3> vertices(heights_.size());
    std::vector<Vector2> uv(heights_.size());
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c)
        {
            float x = -half.x + dx * static_cast<float>(c), z = -half.y + dz * static_cast<float>(r);
            std::size_t i = static_cast<std::size_t>(r) * side + c;
            heights_[i] = data_.Height(x, z);
            vertices[i] = {x, heights_[i], z};
            // Both axes run opposite to the world's: the field maps read the ground map that way.
            uv[i] = {1.0f - static_cast<float>(c) / cells, 1.0f - static_cast<float>(r) / cells};
        }
    // Normals from the grid, so chunk seams shade as one surface.
    std::vector<Vector3> normals(heights_.size());
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c)
        {
            // The slope spans both neighbours, and the divisor counts the cells really covered: 2
            // inside the grid, 1 on a border, where GridHeight returned the border point itself.
            float sx = (GridHeight(c + 1, r) - GridHeight(c - 1, r)) /
                       (dx * static_cast<float>(std::min(c + 1, cells) - std::max(c - 1, 0)));
            float sz = (GridHeight(c, r + 1) - GridHeight(c, r - 1)) /
                       (dz * static_cast<float>(std::min(r + 1, cells) - std::max(r - 1, 0)));
            normals[static_cast<std::size_t>(r) * side + c] = Vector3(-sx, 1.0f, -sz).normalized();
        }
    // Each cell splits along the diagonal from (c, r) to (c + 1, r + 1), wound clockwise seen from above.
    auto cellTriangles = [](std::vector<int>& out, int i, int rowStride) {
        // i is the vertex at (c, r) and rowStride the number of vertices per row. With 3 per row,
        // the cell at 0 gives 0, 4, 1 and 0, 3, 4. The stride is a parameter because a chunk's
        // rows can be shorter than the full grid's.
        out.insert(out.end(), {i, i + rowStride + 1, i + 1, i, i + rowStride, i + rowStride + 1});
    };
    std::vector<int> triangles;
    triangles.reserve(static_cast<std::size_t>(cells) * cells * 6);
    for (int r = 0; r < cells; ++r)
        for (int c = 0; c < cells; ++c)
            cellTriangles(triangles, r * side + c, side);

    mesh_ = std::make_shared<Mesh>();
    mesh_->name = "Terrain";
    mesh_->SetVertices(vertices);
    mesh_->SetNormals(normals);
    mesh_->SetUV(uv);
    mesh_->SetTriangles(triangles);
    mesh_->RecalculateBounds();

    groundMap_ = GroundMap::Paint(data_, terrainData);
    if (material)
        material->SetTexture("_SplatMap", groundMap_);

    GameObject* go = gameObject();
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter)
        filter = go->AddComponent<MeshFilter>();
    filter->SetMesh(mesh_);
    MeshRenderer* whole = GetComponent<MeshRenderer>();
    if (!whole)
        whole = go->AddComponent<MeshRenderer>();
    whole->SetSharedMaterial(material);
    whole->SetEnabled(false);

    auto collision = std::make_shared<CollisionMesh>();
    // vertices, triangles and uv are given up to the collider here and must not be read
    // afterwards; the chunk loop therefore takes positions and coordinates from mesh_, while
    // normals is still intact.
    collision->vertices = std::move(vertices);
    collision->triangles = std::move(triangles);
    collision->uv = std::move(uv);
    MeshCollider* collider = GetComponent<MeshCollider>();
    if (!collider)
        collider = go->AddComponent<MeshCollider>();
    collider->SetSharedMesh(collision);

    // Chunks: copies of the grid's vertices in blocks, each its own renderer so the camera culls it alone.
    chunks_.clear();
    // Rounds up, so data_.chunks is an upper limit per axis: 10 cells in 4 chunks gives blocks of
    // 3, 3, 3 and 1, while 9 cells gives just three blocks.
    const int per = (cells + data_.chunks - 1) / data_.chunks;
    for (int cr = 0; cr * per < cells; ++cr)
        for (int cc = 0; cc * per < cells; ++cc)
        {
            // c1 and r1 are inclusive as vertex indices, so neighbouring chunks each hold a copy
            // of their common edge and no gap opens between them.
            int c0 = cc * per, r0 = cr * per, c1 = std::min(c0 + per, cells), r1 = std::min(r0 + per, cells);
            int w = c1 - c0 + 1;
            std::vector<Vector3> v, n;
            std::vector<Vector2> t;
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c)
                {
                    std::size_t i = static_cast<std::size_t>(r) * side + c;
                    v.push_back(mesh_->vertices()[i]);
                    n.push_back(normals[i]);
                    t.push_back(mesh_->uv()[i]);
                }
            std::vector<int> tris;
            for (int r = 0; r < r1 - r0; ++r)
                for (int c = 0; c < c1 - c0; ++c)
                    cellTriangles(tris, r * w + c, w);
            auto chunkMesh = std::make_shared<Mesh>();
            chunkMesh->name = "Terrain chunk";
            chunkMesh->SetVertices(std::move(v));
            chunkMesh->SetNormals(std::move(n));
            chunkMesh->SetUV(std::move(t));
            chunkMesh->SetTriangles(std::move(tris));
            chunkMesh->RecalculateBounds();
            GameObject* chunk =
                GameObject::Create("Chunk " + std::to_string(cc) + "," + std::to_string(cr), transform());
            chunk->layer = go->layer;
            chunk->AddComponent<MeshFilter>()->SetMesh(chunkMesh);
            auto* renderer = chunk->AddComponent<MeshRenderer>();
            renderer->SetSharedMaterial(material);
            renderer->castShadows = true;
            chunks_.push_back(renderer);
        }
}

// Finds the cell under the point, interpolates on the triangle there and converts back to world
// space. The point's local height plays no part, and while no heights exist the object's own
// height is returned.
float MapTerrain::SampleHeight(const Vector3& worldPosition) const
{
    if (heights_.empty())
        return transform()->position().y;
    Vector3 p = transform()->InverseTransformPoint(worldPosition);
    const float dx = data_.size.x / static_cast<float>(data_.cells),
                dz = data_.size.y / static_cast<float>(data_.cells);
    float gx = std::clamp((p.x + data_.size.x * 0.5f) / dx, 0.0f, static_cast<float>(data_.cells));
    float gz = std::clamp((p.z + data_.size.y * 0.5f) / dz, 0.0f, static_cast<float>(data_.cells));
    // On the far border gx equals cells, so the index is held at the last cell and fx becomes 1.
    // Points beyond the terrain were clamped above and take the border height.
    int c = std::min(static_cast<int>(gx), data_.cells - 1), r = std::min(static_cast<int>(gz), data_.cells - 1);
    float fx = gx - static_cast<float>(c), fz = gz - static_cast<float>(r);
    // Example: fx 0.75 and fz 0.25 with h00 0, h10 1 and h11 2 gives 0 + 0.75 * 1 + 0.25 * 1 = 1;
    // h01 has no say on that side of the diagonal.
    float h00 = GridHeight(c, r), h10 = GridHeight(c + 1, r), h01 = GridHeight(c, r + 1),
          h11 = GridHeight(c + 1, r + 1);
    // The same diagonal as the triangles.
    float h = fx >= fz ? h00 + fx * (h10 - h00) + fz * (h11 - h10) : h00 + fz * (h01 - h00) + fx * (h11 - h01);
    return transform()->TransformPoint({p.x, h, p.z}).y;
}

// Matches the coordinates Build writes: with size.x 100, local x -50 gives u 1 and x 50 gives 0.
// Nothing is clamped, so points off the terrain fall outside 0 to 1.
Vector2 MapTerrain::TextureCoordAt(const Vector3& worldPosition) const
{
    Vector3 p = transform()->InverseTransformPoint(worldPosition);
    return {0.5f - p.x / data_.size.x, 0.5f - p.z / data_.size.y};
}

Bounds MapTerrain::bounds() const
{
    const MeshRenderer* whole = GetComponent<MeshRenderer>();
    return whole ? whole->bounds() : Bounds{};
}
