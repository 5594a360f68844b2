#pragma once
#include <string>

/// What the ground under a tyre does to it: grip (the stiffness of its two friction curves, as a multiple
/// of the vehicle's base), the radius it sinks to, and how mud gathers on it. Rain puddles (0 to 4) soften
/// dirt and grass.
namespace TyreGrip
{
struct Grip
{
    float forward = 1.0f;  ///< times the base stiffness
    float sideways = 1.0f; ///< times the base stiffness
    float radius = 1.0f;   ///< target radius, times the wheel's own
    bool eased = true;     ///< the radius moves toward its target; false: set at once
};

/// Tested in this order: a name containing "Mud", then "Dirt", then "Grass"; anything else is firm.
/// radiusMud: 0.75 while the contact collider is mud, else 1 (Mud ground sinks to 0.85 whatever it is).
Grip For(const std::string& ground, float puddle, float radiusMud);

struct MudShell
{
    float target = 0.0f;  ///< wanted shell scale (clamped to the shell's range by the caller)
    float minSlip = 1.0f; ///< slip sum above which tyres leave tracks
    bool spray = false;   ///< mud flies off the tyre
};
MudShell ShellFor(const std::string& ground, float puddle, float mudScaleMin, float mudScaleMax);

/// Whether a grounded wheel lays a track edge: it slips more than minSlip, or its mud shell carries mud.
bool LaysTrack(float slipSum, float minSlip, bool hasShells, float mudScale, float mudScaleMin);

/// The radius a frame eases to: by (target - radius) x clamp01(1.5 x dt).
float EaseRadius(float radius, float target, float deltaTime);
} // namespace TyreGrip
