#pragma once
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/reflect/TypeInfo.h"

/// A map's ground as content: the size and grid of the terrain mesh, gentle rolling ground, flat areas where
/// buildings and fields stand, hills with a straight grade on their flanks, roads kept level across, and the
/// authored ground layout (ground types by name) painted into the ground map. Lengths in metres, positions
/// (x, z) relative to the terrain object, which sits at the middle of the map.
struct TerrainData
{
    /// A rectangle (x, z) of level ground at height 0; the rolling ground fades in over blend metres outside.
    struct FlatArea
    {
        engine::Vector2 min;
        engine::Vector2 max;
        float blend = 30.0f;
        static void Reflect(engine::TypeInfo<FlatArea>& type);
    };

    /// A round hill: a level top, then flanks at a straight grade (rise over run), rounded over rounding metres
    /// at the foot and at the brow.
    struct Hill
    {
        std::string name;
        engine::Vector2 center;
        float height = 5.0f;
        float topRadius = 20.0f;
        float grade = 0.1f;
        float rounding = 5.0f;
        static void Reflect(engine::TypeInfo<Hill>& type);

        float footRadius() const { return topRadius + height / grade; }
        float HeightAt(engine::Vector2 p) const;
    };

    /// A road along a polyline: drawn as its ground type, level across its width and shoulders.
    struct Road
    {
        std::string ground = "Asphalt";
        float width = 6.0f;
        float shoulder = 3.0f;
        std::vector<engine::Vector2> points;
        static void Reflect(engine::TypeInfo<Road>& type);
    };

    /// A rectangle of one ground type (the yard, the fields).
    struct GroundPatch
    {
        std::string ground;
        engine::Vector2 min;
        engine::Vector2 max;
        static void Reflect(engine::TypeInfo<GroundPatch>& type);
    };

    engine::Vector2 size{1000.0f, 1000.0f};
    int cells = 250;
    int chunks = 10;
    float rollAmplitude = 1.5f;
    float rollWavelength = 160.0f;
    std::vector<FlatArea> flat;
    std::vector<Hill> hills;
    std::vector<Road> roads;
    int groundResolution = 512;
    std::string ground = "Grass1";
    std::vector<GroundPatch> patches;

    static void Reflect(engine::TypeInfo<TerrainData>& type);

    /// Puts out-of-range values back to safe ones, one warning naming the file for each.
    void Sanitize(const std::string& file);
    /// The surface before it is sampled onto the grid.
    float Height(float x, float z) const;

  private:
    float Unlevelled(engine::Vector2 p) const;
};
