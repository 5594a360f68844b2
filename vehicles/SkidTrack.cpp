/*
 * Joins successive left and right edge points of each wheel into strips of fading quads. Edge
 * links a new edge to the wheel's remembered one through AddQuad, Lift breaks the strip, and
 * Rebuild drops expired quads and refreshes alpha. SetWheelCount has to come first, because Edge
 * and Lift ignore a wheel index beyond the sized arrays. Quad q owns entries 4q to 4q+3 of the
 * vertex, UV and colour lists, and Rebuild relies on that.
 */
#include "vehicles/SkidTrack.h"

#include "engine/math/Mathf.h"

using namespace engine;

void SkidTrack::SetWheelCount(std::size_t count)
{
    // Resets the remembered edges only; quads already laid stay and go on fading.
    lastLeft_.assign(count, Vector3::zero());
    lastRight_.assign(count, Vector3::zero());
    lastGrounded_.assign(count, false);
}

bool SkidTrack::Edge(std::size_t wheel, const Vector3& left, const Vector3& right, double now)
{
    if (wheel >= lastGrounded_.size())
        return false;
    bool added = false;
    if (lastGrounded_[wheel])
    {
        // At quadLength 0.5, a wheel that moved 0.3 m keeps its old edge, so short moves add up
        // until one quad spans them.
        if (Vector3::Distance(lastLeft_[wheel], left) < quadLength)
            return false; // too short: the last edge stays
        AddQuad(lastLeft_[wheel], lastRight_[wheel], left, right, now);
        added = true;
    }
    lastLeft_[wheel] = left;
    lastRight_[wheel] = right;
    lastGrounded_[wheel] = true;
    return added;
}

void SkidTrack::Lift(std::size_t wheel)
{
    if (wheel < lastGrounded_.size())
        lastGrounded_[wheel] = false;
}

void SkidTrack::AddQuad(const Vector3& bl, const Vector3& br, const Vector3& tl, const Vector3& tr, double now)
{
    const int n = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), {bl, br, tl, tr});
    uvs_.insert(uvs_.end(), {Vector2(0, 0), Vector2(1, 0), Vector2(0, 1), Vector2(1, 1)});
    const Color black{0, 0, 0, 1};
    colors_.insert(colors_.end(), {black, black, black, black});
    // Both triangles share the edge n+1 to n+2 and wind the same way.
    triangles_.insert(triangles_.end(), {n, n + 2, n + 1, n + 2, n + 3, n + 1});
    birthTimes_.push_back(now);
}

void SkidTrack::Rebuild(double now)
{
    reusableVertices_.clear();
    reusableUVs_.clear();
    reusableColors_.clear();
    reusableTriangles_.clear();
    reusableBirthTimes_.clear();
    for (std::size_t q = 0; q < birthTimes_.size(); ++q)
    {
        const double age = now - birthTimes_[q];
        if (age > static_cast<double>(fadeTime))
            continue;
        const float alpha = Mathf::Clamp01(1.0f - static_cast<float>(age) / fadeTime);
        // Survivors are packed, so indices are counted afresh: when quad 0 expires, quad 1 moves
        // from vertices 4-7 to 0-3.
        const int n = static_cast<int>(reusableVertices_.size());
        for (std::size_t k = 0; k < 4; ++k)
        {
            reusableVertices_.push_back(vertices_[q * 4 + k]);
            reusableUVs_.push_back(uvs_[q * 4 + k]);
            Color c = colors_[q * 4 + k];
            c.a = alpha;
            reusableColors_.push_back(c);
        }
        reusableTriangles_.insert(reusableTriangles_.end(), {n, n + 2, n + 1, n + 2, n + 3, n + 1});
        reusableBirthTimes_.push_back(birthTimes_[q]);
    }
    vertices_.swap(reusableVertices_);
    uvs_.swap(reusableUVs_);
    colors_.swap(reusableColors_);
    triangles_.swap(reusableTriangles_);
    birthTimes_.swap(reusableBirthTimes_);
}
