#pragma once

/// Makes the vehicle component types known to scene files and templates.
void RegisterVehicleTypes();
