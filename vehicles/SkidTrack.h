#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

/// The fading tyre tracks of one vehicle as quad lists (4 vertices, 4 texture coordinates, 4 colours and
/// 6 indices a quad, one birth time each), with each wheel's last track edge. Two sets of lists are kept
/// and swapped at each rebuild, so laying tracks allocates nothing once they are warm.
class SkidTrack
{
  public:
    float quadLength = 0.5f; ///< metres between two edges of a wheel
    float fadeTime = 5.0f;   ///< seconds a quad lives

    void SetWheelCount(std::size_t count);
    /// A new edge for wheel i (positions in the track's own space). No quad is laid while the wheel is less
    /// than quadLength from its last edge; returns whether a quad was added.
    bool Edge(std::size_t wheel, const engine::Vector3& left, const engine::Vector3& right, double now);
    /// The wheel left no edge this frame: its next edge starts a new strip.
    void Lift(std::size_t wheel);
    /// Keeps the quads at most fadeTime old, alpha by age (1 - age / fadeTime), renumbered.
    void Rebuild(double now);

    const std::vector<engine::Vector3>& vertices() const { return vertices_; }
    const std::vector<engine::Vector2>& uvs() const { return uvs_; }
    const std::vector<engine::Color>& colors() const { return colors_; }
    const std::vector<int>& triangles() const { return triangles_; }
    const std::vector<double>& birthTimes() const { return birthTimes_; }
    std::size_t quadCount() const { return birthTimes_.size(); }
    bool lastGrounded(std::size_t wheel) const { return wheel < lastGrounded_.size() && lastGrounded_[wheel]; }

  private:
    void AddQuad(const engine::Vector3& bl, const engine::Vector3& br, const engine::Vector3& tl,
                 const engine::Vector3& tr, double now);

    std::vector<engine::Vector3> vertices_, reusableVertices_;
    std::vector<engine::Vector2> uvs_, reusableUVs_;
    std::vector<engine::Color> colors_, reusableColors_;
    std::vector<int> triangles_, reusableTriangles_;
    std::vector<double> birthTimes_, reusableBirthTimes_;
    std::vector<engine::Vector3> lastLeft_, lastRight_;
    std::vector<bool> lastGrounded_;
};
