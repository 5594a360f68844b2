/*
 * Builds small test-sized models in code and returns each as the bytes of a binary glTF file. Each
 * function fills its own GlbWriter, so calls share no state. The writer hands back an index for
 * each material, mesh and node, and later calls take those indices; materials therefore come
 * before meshes, and parents before children. Build comes last and turns the collected parts into
 * the returned bytes.
 */
#include "menus/ModModels.h"

#include <cmath>

#include "engine/assets/GlbWriter.h"

using engine::Color;
using engine::GlbWriter;
using engine::Quaternion;
using engine::Vector3;

namespace modmodels
{
std::vector<std::uint8_t> Vehicle()
{
    GlbWriter w;
    const int red = w.AddMaterial(Color(0.75f, 0.12f, 0.08f));
    const int dark = w.AddMaterial(Color(0.1f, 0.1f, 0.1f));
    const int grey = w.AddMaterial(Color(0.55f, 0.55f, 0.58f));
    const int lamp = w.AddMaterial(Color(1.0f, 0.95f, 0.7f), Color(0.1f, 0.1f, 0.08f));
    // Tractor: bonnet in front, cab over the big rear wheels.
    const int body = w.AddNode("Body");
    w.AddNode("Chassis", body, Vector3(0, 0.95f, 0.2f), Quaternion::identity(), Vector3::one(),
              w.AddBox(Vector3(1.1f, 0.5f, 3.2f), Vector3(), red));
    w.AddNode("Bonnet", body, Vector3(0, 1.35f, 0.95f), Quaternion::identity(), Vector3::one(),
              w.AddBox(Vector3(0.9f, 0.6f, 1.6f), Vector3(), red));
    const int cab = w.AddNode("Cab", body, Vector3(0, 1.9f, -0.6f), Quaternion::identity(), Vector3::one(),
                              w.AddBox(Vector3(1.3f, 1.4f, 1.3f), Vector3(), grey));
    // The door is a child of the cab, so its position is relative to it. The cab's half width is
    // 0.65, so a door 0.04 thick at x = 0.66 spans 0.64 to 0.68 and shows just outside the wall.
    const int door = w.AddNode("Door", cab, Vector3(0.66f, 0, 0), Quaternion::identity(), Vector3::one(),
                               w.AddBox(Vector3(0.04f, 1.2f, 0.9f), Vector3(), red));
    const int exhaust = w.AddNode("Exhaust", body, Vector3(0.3f, 2.0f, 1.3f), Quaternion::identity(), Vector3::one(),
                                  w.AddBox(Vector3(0.08f, 0.9f, 0.08f), Vector3(), dark));
    const int wheels = w.AddNode("WHEELS_VQX");
    const int front = w.AddWheel(0.4f, 0.3f, dark);
    const int rear = w.AddWheel(0.7f, 0.45f, dark);
    // Each wheel node stands as high as the radius in its name, 0.4 in front and 0.7 behind, which
    // puts the tyres on y = 0. The front names write the radius with a decimal comma and the rear
    // ones with a point, so code reading them meets both forms.
    const int fl = w.AddNode("FL|pneu|dianteiro|r=0,40", wheels, Vector3(0.75f, 0.4f, 1.3f), Quaternion::identity(),
                             Vector3::one(), front);
    w.AddNode("FR|pneu|dianteiro|r=0,40", wheels, Vector3(-0.75f, 0.4f, 1.3f), Quaternion::identity(), Vector3::one(),
              front);
    w.AddNode("RL|pneu|traseiro|r=0.70", wheels, Vector3(0.85f, 0.7f, -0.7f), Quaternion::identity(), Vector3::one(),
              rear);
    w.AddNode("RR|pneu|traseiro|r=0.70", wheels, Vector3(-0.85f, 0.7f, -0.7f), Quaternion::identity(), Vector3::one(),
              rear);
    w.AddNode("CENTEROFMASS_VQX", -1, Vector3(0, 0.8f, 0));
    const int collider = w.AddNode("COLLIDER_VQX");
    // The collision boxes are simpler than the visible body: this one spans y 0.7 to 1.7 and
    // covers both chassis and bonnet, while the next repeats the cab's size and place. Change them
    // together with the visible parts.
    w.AddNode("Collider Body", collider, Vector3(0, 1.2f, 0.2f), Quaternion::identity(), Vector3::one(),
              w.AddBox(Vector3(1.2f, 1.0f, 3.2f)));
    w.AddNode("Collider Cab", collider, Vector3(0, 1.9f, -0.6f), Quaternion::identity(), Vector3::one(),
              w.AddBox(Vector3(1.3f, 1.4f, 1.3f)));
    w.AddNode("DRIVERHEAD_VQX", -1, Vector3(0, 2.1f, -0.6f));
    w.AddNode("STEER_VQX", -1, Vector3(0, 1.6f, -0.2f));
    const int lights = w.AddNode("LIGHTS_VQX");
    const int lampMesh = w.AddBox(Vector3(0.2f, 0.15f, 0.05f), Vector3(), lamp);
    // The bonnet ends at z = 0.95 + 0.8 = 1.75, so a lamp 0.05 deep centred at 1.78 starts at
    // 1.755, just clear of it.
    w.AddNode("Farol E", lights, Vector3(0.3f, 1.4f, 1.78f), Quaternion::identity(), Vector3::one(), lampMesh);
    w.AddNode("Farol D", lights, Vector3(-0.3f, 1.4f, 1.78f), Quaternion::identity(), Vector3::one(), lampMesh);
    const int config = w.AddNode("GAMECONFIG_VQX");
    w.AddNode("ENGINE", config);
    w.AddNode("DRIVETRAIN", config);
    w.AddNode("SETTINGS", config);
    w.AddNode("HOOK_VQX", -1, Vector3(0, 0.6f, -1.6f));
    // Three clips: the door swings, the front wheel turns, the exhaust flap shakes (the short last one).
    const float s = std::sin(0.6f), c = std::cos(0.6f);
    // Rotation keys are quaternions in x, y, z, w order, four numbers per time. A quaternion holds
    // half the angle, so the sine and cosine of 0.6 swing the door 1.2 radians about y.
    w.AddClip("Porta", door, "rotation", {0.0f, 1.0f}, {0, 0, 0, 1, 0, s, 0, c});
    // Keys at 0, 90 and 180 degrees about x. The middle key fixes the direction, since a direct
    // blend across a half turn could go either way.
    w.AddClip("Roda", fl, "rotation", {0.0f, 0.5f, 1.0f}, {0, 0, 0, 1, 0.7071f, 0, 0, 0.7071f, 1, 0, 0, 0});
    // A translation key replaces the node's own position, so each key repeats the exhaust's 0.3,
    // 2.0, 1.3; only y moves, up 0.05 and back.
    w.AddClip("Escape", exhaust, "translation", {0.0f, 0.25f, 0.5f},
              {0.3f, 2.0f, 1.3f, 0.3f, 2.05f, 1.3f, 0.3f, 2.0f, 1.3f});
    return w.Build();
}

// Everything lies behind the origin: the drawbar runs from z = -1.2 to 0, so its front end sits at
// the model's origin.
std::vector<std::uint8_t> Trailer()
{
    GlbWriter w;
    const int green = w.AddMaterial(Color(0.15f, 0.45f, 0.18f));
    const int dark = w.AddMaterial(Color(0.1f, 0.1f, 0.1f));
    const int body = w.AddNode("Carroceria");
    w.AddNode("Caçamba", body, Vector3(0, 1.3f, -2.6f), Quaternion::identity(), Vector3::one(),
              w.AddBox(Vector3(2.2f, 1.0f, 3.6f), Vector3(), green));
    w.AddNode("Lança", body, Vector3(0, 0.55f, -0.6f), Quaternion::identity(), Vector3::one(),
              w.AddBox(Vector3(0.15f, 0.15f, 1.2f), Vector3(), dark));
    const int wheel = w.AddWheel(0.45f, 0.35f, dark);
    w.AddNode("Roda E", body, Vector3(1.0f, 0.45f, -2.6f), Quaternion::identity(), Vector3::one(), wheel);
    w.AddNode("Roda D", body, Vector3(-1.0f, 0.45f, -2.6f), Quaternion::identity(), Vector3::one(), wheel);
    return w.Build();
}

std::vector<std::uint8_t> Planter()
{
    GlbWriter w;
    const int blue = w.AddMaterial(Color(0.12f, 0.25f, 0.6f));
    const int dark = w.AddMaterial(Color(0.1f, 0.1f, 0.1f));
    const int body = w.AddNode("Plantadeira");
    w.AddNode("Barra", body, Vector3(0, 0.7f, -1.2f), Quaternion::identity(), Vector3::one(),
              w.AddBox(Vector3(3.2f, 0.15f, 0.15f), Vector3(), dark));
    w.AddNode("Caixa de sementes", body, Vector3(0, 1.2f, -1.4f), Quaternion::identity(), Vector3::one(),
              w.AddBox(Vector3(2.8f, 0.6f, 0.7f), Vector3(), blue));
    w.AddNode("Lança", body, Vector3(0, 0.55f, -0.5f), Quaternion::identity(), Vector3::one(),
              w.AddBox(Vector3(0.15f, 0.15f, 1.0f), Vector3(), dark));
    const int tube = w.AddBox(Vector3(0.06f, 0.6f, 0.06f), Vector3(), dark);
    // The five tubes share one mesh and stand 0.6 apart, at x = -1.2, -0.6, 0, 0.6 and 1.2, within
    // the bar's half width of 1.6.
    for (int i = 0; i < 5; ++i)
        w.AddNode("Tubo " + std::to_string(i + 1), body, Vector3(-1.2f + 0.6f * float(i), 0.6f, -1.2f),
                  Quaternion::identity(), Vector3::one(), tube);
    return w.Build();
}

// The count is rounded down to whole boxes of 12 triangles, with at least one box. Asking for 1000
// gives 83 boxes, so 996 triangles and 664 vertices; anything below 24, even zero or less, gives
// 12 triangles.
std::vector<std::uint8_t> Dense(int triangles)
{
    GlbWriter w;
    const int boxes = std::max(1, triangles / 12);
    const int side = static_cast<int>(std::ceil(std::sqrt(float(boxes))));
    // One mesh of many boxes: the importer's cost is in the vertices and indices.
    std::vector<Vector3> p, n;
    std::vector<std::uint32_t> idx;
    for (int b = 0; b < boxes; ++b)
    {
        // Boxes fill a square grid row by row, one unit apart. With 83 boxes the side is 10, so
        // box 25 lands at x = 5, z = 2; the 0.8 wide boxes leave gaps of 0.2.
        const Vector3 c(float(b % side), 0.5f, float(b / side));
        // Taken before this box's corners are added, so it is the index of its first corner: 0, 8,
        // 16 and so on.
        const auto base = static_cast<std::uint32_t>(p.size());
        for (int k = 0; k < 8; ++k)
        {
            // The bits of k choose the sign on x, y and z: k = 5 is +x, -y, +z. The face table
            // depends on this numbering.
            p.push_back(c + Vector3((k & 1) ? 0.4f : -0.4f, (k & 2) ? 0.4f : -0.4f, (k & 4) ? 0.4f : -0.4f));
            n.push_back(Vector3::up());
        }
        // Two triangles per side, wound counter-clockwise seen from outside, which glTF treats as
        // the front.
        const std::uint32_t faces[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                         2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
        for (std::uint32_t f : faces)
            idx.push_back(base + f);
    }
    w.AddNode("Denso", -1, Vector3(), Quaternion::identity(), Vector3::one(), w.AddMesh(p, n, {}, idx));
    return w.Build();
}
} // namespace modmodels
