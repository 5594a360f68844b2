/*
 * Builds simple meshes in memory and hands them out by JSON description. Apart from GrassTuft,
 * which fills its own arrays, the shapes add vertices to a Builder, join them by index through
 * Tri, Quad or Grid, and end with Finish, which moves the arrays into a Mesh. Vertices have to be
 * added before the triangles that use them, because Tri reads their positions and normals.
 * FromJson limits the fields, picks the shape and remembers the result, so equal descriptions
 * share one mesh while it is in use.
 */
#include <cmath>
#include <map>

#include "engine/render/Mesh.h"

namespace engine::MeshPrimitives
{
namespace
{
struct Builder
{
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> tris;

    int Add(const Vector3& p, const Vector3& normal, const Vector2& t)
    {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<int>(v.size()) - 1;
    }
    // Winds each triangle so its face normal agrees with its vertices' normals: clockwise seen from outside.
    void Tri(int a, int b, int c)
    {
        Vector3 f = Vector3::Cross(v[static_cast<std::size_t>(b)] - v[static_cast<std::size_t>(a)],
                                   v[static_cast<std::size_t>(c)] - v[static_cast<std::size_t>(a)]);
        // Only the sign of the dot product counts, so neither vector is normalised. Example:
        // corners (0,0,0), (1,0,0), (0,0,1) with upward normals give f = (0,-1,0) and a dot of -3,
        // so b and c swap. A triangle without area gives 0 and keeps its order.
        Vector3 want = n[static_cast<std::size_t>(a)] + n[static_cast<std::size_t>(b)] + n[static_cast<std::size_t>(c)];
        if (Vector3::Dot(f, want) < 0.0f)
            std::swap(b, c);
        tris.insert(tris.end(), {a, b, c});
    }
    // The corners have to run round the edge, in either direction. The quad is cut along a-c, so a
    // crossed order would make the halves overlap.
    void Quad(int a, int b, int c, int d)
    {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    // A grid of rows x cols vertices laid out row-major, joined into quads.
    void Grid(int first, int rows, int cols)
    {
        for (int r = 0; r + 1 < rows; ++r)
            for (int c = 0; c + 1 < cols; ++c)
            {
                // Example with first = 0 and cols = 3: r = 1, c = 0 gives i = 3 and the quad 3, 4,
                // 7, 6. The last row and column start no quad, so a single row or column adds
                // nothing.
                int i = first + r * cols + c;
                Quad(i, i + 1, i + cols + 1, i + cols);
            }
    }
    // Moves the arrays out, so a Builder serves for one mesh. Recalculated normals replace those
    // given to Add, which until then have steered the winding. Both recalculations follow the
    // setters because they work on the data set there.
    std::shared_ptr<Mesh> Finish(const char* name, bool recalcNormals = false)
    {
        auto m = std::make_shared<Mesh>();
        m->name = name;
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(n));
        m->SetUV(std::move(uv));
        m->SetTriangles(std::move(tris));
        if (recalcNormals)
            m->RecalculateNormals();
        m->RecalculateBounds();
        return m;
    }
};

// Rings of a round body from the top pole down; lift moves each ring up or down (the capsule's straight part).
void Revolve(Builder& b, float radius, int segments, int rings, const std::function<float(int ring)>& lift)
{
    int first = static_cast<int>(b.v.size());
    for (int r = 0; r <= rings; ++r)
    {
        float lat = Mathf::PI * static_cast<float>(r) / static_cast<float>(rings);
        // Runs to segments inclusive: the last column repeats the first position with u = 1
        // instead of 0, so the texture does not run backwards across the seam. 24 segments and 12
        // rings make 25 x 13 = 325 vertices.
        for (int s = 0; s <= segments; ++s)
        {
            float lon = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            Vector3 dir(std::sin(lat) * std::cos(lon), std::cos(lat), std::sin(lat) * std::sin(lon));
            b.Add(dir * radius + Vector3(0, lift(r), 0), dir,
                  {static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings});
        }
    }
    b.Grid(first, rings + 1, segments + 1);
}
} // namespace

std::shared_ptr<Mesh> Box(const Vector3& size)
{
    Builder b;
    Vector3 h = size * 0.5f;
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int a = 0; a < 3; ++a)
        for (float sign : {1.0f, -1.0f})
        {
            Vector3 nrm = axes[a] * sign;
            // The next two axes in the cycle span the face. They stay the same for the negative
            // side, where the corners then run the other way round seen from outside; Tri evens
            // that out.
            Vector3 u = axes[(a + 1) % 3], w = axes[(a + 2) % 3];
            Vector3 c = Vector3::Scale(nrm, h);
            Vector3 du = Vector3::Scale(u, h), dw = Vector3::Scale(w, h);
            int i0 = b.Add(c - du - dw, nrm, {0, 0});
            int i1 = b.Add(c + du - dw, nrm, {1, 0});
            int i2 = b.Add(c + du + dw, nrm, {1, 1});
            int i3 = b.Add(c - du + dw, nrm, {0, 1});
            b.Quad(i0, i1, i2, i3);
        }
    return b.Finish("Box");
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments)
{
    segments = std::max(segments, 3);
    Builder b;
    float h = height * 0.5f;
    int side = static_cast<int>(b.v.size());
    for (float y : {h, -h})
        for (int s = 0; s <= segments; ++s)
        {
            float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            Vector3 dir(std::cos(a), 0, std::sin(a));
            b.Add(dir * radius + Vector3(0, y, 0), dir, {static_cast<float>(s) / segments, y > 0 ? 1.0f : 0.0f});
        }
    b.Grid(side, 2, segments + 1);
    for (float sign : {1.0f, -1.0f})
    {
        Vector3 nrm(0, sign, 0);
        // The caps get vertices of their own because their normals differ from those of the side
        // at the same positions.
        int centre = b.Add({0, h * sign, 0}, nrm, {0.5f, 0.5f});
        for (int s = 0; s <= segments; ++s)
        {
            float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            b.Add({std::cos(a) * radius, h * sign, std::sin(a) * radius}, nrm,
                  {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        // The rim has segments + 1 vertices, so centre + 2 + s still exists for the last s and
        // closes the circle.
        for (int s = 0; s < segments; ++s)
            b.Tri(centre, centre + 1 + s, centre + 2 + s);
    }
    return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> Sphere(float radius, int segments)
{
    segments = std::max(segments, 4);
    Builder b;
    // Half as many rings as segments gives equal angle steps both ways for an even count: 24
    // segments make steps of 15 degrees round and from pole to pole.
    Revolve(b, radius, segments, segments / 2, [](int) { return 0.0f; });
    return b.Finish("Sphere");
}

std::shared_ptr<Mesh> Capsule(float radius, float height, int segments)
{
    segments = std::max(segments, 4) / 2 * 2;
    Builder b;
    // Half the length of the straight part: height 2 and radius 0.5 give 0.5. A height below the
    // diameter gives 0, which leaves a sphere of the full radius.
    float straight = std::max(height * 0.5f - radius, 0.0f);
    int rings = segments / 2 + 1; // the equator ring is doubled: one for each hemisphere
    int half = rings / 2;
    // Ring r of the doubled layout is latitude ring r (top) or r - 1 (bottom) of a sphere of segments / 2 rings.
    int first = static_cast<int>(b.v.size());
    for (int r = 0; r <= rings; ++r)
    {
        int latRing = r <= half ? r : r - 1;
        float lat = Mathf::PI * static_cast<float>(latRing) / static_cast<float>(rings - 1);
        float lift = r <= half ? straight : -straight;
        for (int s = 0; s <= segments; ++s)
        {
            float lon = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            Vector3 dir(std::sin(lat) * std::cos(lon), std::cos(lat), std::sin(lat) * std::sin(lon));
            b.Add(dir * radius + Vector3(0, lift, 0), dir, {static_cast<float>(s) / segments, 1.0f - float(r) / rings});
        }
    }
    // The quads between the two copies of the doubled ring form the straight wall; they have no
    // area when straight is 0.
    b.Grid(first, rings + 1, segments + 1);
    return b.Finish("Capsule");
}

std::shared_ptr<Mesh> GrassTuft(float width, float height)
{
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<int> tris;
    const Color base{0.45f, 0.5f, 0.4f, 1}, tip{1, 1, 1, 1};
    for (int blade = 0; blade < 2; ++blade)
    {
        // Two crossed blades, each narrowing toward its tip and leaning a little off the upright.
        const float a = (static_cast<float>(blade) * 90.0f + 45.0f) * Mathf::Deg2Rad;
        const Vector3 side{std::cos(a) * width * 0.5f, 0, std::sin(a) * width * 0.5f};
        // Turning side by 90 degrees gives the direction of the lean. With width 0.12, side is
        // 0.06 long and the tip moves 0.036 sideways; the tip is a quarter as wide as the base.
        const Vector3 lean = Vector3{-side.z, 0, side.x} * 0.6f + Vector3(0, height, 0);
        const int first = static_cast<int>(v.size());
        const Vector3 pts[4] = {-side, side, lean + side * 0.25f, lean - side * 0.25f};
        const float t[4] = {0, 0, 1, 1};
        for (int i = 0; i < 4; ++i)
        {
            v.push_back(pts[i]);
            n.push_back(Vector3::up());
            uv.push_back({i == 1 || i == 2 ? 1.0f : 0.0f, t[i]});
            colors.push_back(Color::Lerp(base, tip, t[i]));
        }
        // Both windings, so the blade shows from either side.
        for (int k : {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2})
            tris.push_back(first + k);
    }
    auto m = std::make_shared<Mesh>();
    m->name = "GrassTuft";
    m->SetVertices(std::move(v));
    m->SetNormals(std::move(n));
    m->SetUV(std::move(uv));
    m->SetColors(std::move(colors));
    m->SetTriangles(std::move(tris));
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Plane(const Vector2& size, int cells)
{
    return TerrainGrid(size, std::max(cells, 1), [](float, float) { return 0.0f; });
}

std::shared_ptr<Mesh> TerrainGrid(const Vector2& size, int resolution, const std::function<float(float, float)>& height)
{
    // The lower limit keeps the divisions below from being by zero; the upper one allows 2049 x
    // 2049 vertices, about 4.2 million.
    resolution = std::clamp(resolution, 1, 2048);
    Builder b;
    for (int r = 0; r <= resolution; ++r)
        for (int c = 0; c <= resolution; ++c)
        {
            float u = static_cast<float>(c) / resolution, w = static_cast<float>(r) / resolution;
            float x = (u - 0.5f) * size.x, z = (w - 0.5f) * size.y;
            // The upward normal is provisional: it makes Tri turn the triangles face up, and
            // Finish then replaces it with normals taken from the finished surface.
            b.Add({x, height(x, z), z}, Vector3::up(), {u, w});
        }
    b.Grid(0, resolution + 1, resolution + 1);
    return b.Finish("Terrain", true);
}

namespace
{
// A missing key gives the fallback silently; a value that is not a finite number gives it with a
// warning.
float Num(const Json& j, const char* key, float fallback, ReadContext& ctx)
{
    if (!j.contains(key))
        return fallback;
    double d = 0;
    if (!ReadNumber(j[key], d) || !std::isfinite(d))
    {
        ctx.Warn(std::string("primitive field '") + key + "' is not a number");
        return fallback;
    }
    return static_cast<float>(d);
}
template <class V> V Vec(const Json& j, const char* key, V fallback, ReadContext& ctx)
{
    if (j.contains(key))
        Codec<V>::Read(j[key], fallback, ctx);
    return fallback;
}
// NaN fails the comparisons and gives the fallback, as do 0, negative values and anything from 1e6
// up. This happens without a warning.
float Positive(float v, float fallback) { return v > 0.0f && v < 1e6f ? v : fallback; }
} // namespace

std::shared_ptr<Mesh> FromJson(const Json& form, ReadContext& ctx)
{
    if (!form.is_object() || !form.contains("primitive") || !form["primitive"].is_string())
    {
        ctx.Warn("a generated mesh needs {\"primitive\": name}");
        return nullptr;
    }
    // Weak references let a mesh go once its last user drops it; the entry stays and is refilled
    // on the next request. The key is the whole description as text, so one extra field makes a
    // separate mesh.
    static std::map<std::string, std::weak_ptr<Mesh>> cache;
    std::string key = form.dump();
    // A hit returns before the fields are read, so warnings about them come only when a mesh is
    // built.
    if (auto it = cache.find(key); it != cache.end())
        if (auto m = it->second.lock())
            return m;

    std::string kind = form["primitive"].get<std::string>();
    // Clamped before the cast, since converting a float outside the range of int is undefined. A
    // fraction is cut off: 12.7 becomes 12.
    int segments = static_cast<int>(std::clamp(Num(form, "segments", 24, ctx), 3.0f, 256.0f));
    std::shared_ptr<Mesh> m;
    if (kind == "box" || kind == "cube")
    {
        Vector3 s = Vec<Vector3>(form, "size", Vector3::one(), ctx);
        m = Box({Positive(s.x, 1), Positive(s.y, 1), Positive(s.z, 1)});
        // A load surface or a falling stream: blend shape 0 lifts the top face by "fillRise" metres, or
        // lowers the bottom face by "fillSink" metres.
        if (form.contains("fillRise") || form.contains("fillSink"))
        {
            const float rise = Num(form, "fillRise", 0, ctx);
            const float sink = Num(form, "fillSink", 0, ctx);
            BlendShape fill{"fill", {}, {}};
            // One delta per vertex, in the mesh's own order. The box is centred on the origin, so
            // the sign of y tells top from bottom, and the side faces stretch along because they
            // have vertices at both ends. With size.y = 1 and fillRise = 0.5 the top moves from
            // 0.5 to 1.
            for (const Vector3& v : m->vertices())
                fill.deltaVertices.push_back({0.0f, v.y > 0.0f ? rise : -sink, 0.0f});
            m->AddBlendShape(std::move(fill));
        }
    }
    else if (kind == "cylinder")
        m = Cylinder(Positive(Num(form, "radius", 0.5f, ctx), 0.5f), Positive(Num(form, "height", 1, ctx), 1),
                     segments);
    else if (kind == "sphere")
        m = Sphere(Positive(Num(form, "radius", 0.5f, ctx), 0.5f), segments);
    else if (kind == "capsule")
        m = Capsule(Positive(Num(form, "radius", 0.5f, ctx), 0.5f), Positive(Num(form, "height", 2, ctx), 2), segments);
    else if (kind == "grassTuft")
        m = GrassTuft(Positive(Num(form, "width", 0.12f, ctx), 0.12f),
                      Positive(Num(form, "height", 0.35f, ctx), 0.35f));
    else if (kind == "plane" || kind == "terrain")
    {
        Vector2 s = Vec<Vector2>(form, "size", Vector2(10, 10), ctx);
        s = {Positive(s.x, 10), Positive(s.y, 10)};
        int cells = static_cast<int>(std::clamp(Num(form, "resolution", kind == "plane" ? 1 : 64, ctx), 1.0f, 2048.0f));
        if (kind == "plane")
            m = Plane(s, cells);
        else
        {
            // Rolling ground: noise of the given amplitude (metres) and feature size (metres).
            float amplitude = Num(form, "amplitude", 2, ctx);
            float feature = Positive(Num(form, "featureSize", 60, ctx), 60);
            Vector2 offset = Vec<Vector2>(form, "noiseOffset", Vector2(0, 0), ctx);
            m = TerrainGrid(s, cells,
                            [=](float x, float z) {
                                // Taking off 0.5 and doubling turns noise of 0 to 1 into -1 to 1,
                                // so the ground rises and sinks around y = 0. Example: amplitude 2
                                // and noise 0.75 give a height of 1.
                                return amplitude *
                                       (Mathf::PerlinNoise(x / feature + offset.x, z / feature + offset.y) - 0.5f) *
                                       2.0f;
                            });
        }
    }
    else
    {
        ctx.Warn("unknown primitive '" + kind + "'");
        return nullptr;
    }
    m->source = form;
    cache[key] = m;
    return m;
}
} // namespace engine::MeshPrimitives
