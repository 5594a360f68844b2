#pragma once

/// Registers the vehicle pieces that stand beside the driving controller: engine sounds, the motorcycle,
/// the spare cameras, the gear lever and the gearbox preset.
void RegisterExtraVehicleTypes();
