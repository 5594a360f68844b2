#pragma once

/// Makes the clock, weather, input hub, scene loading and small shared components known to scene files.
void RegisterClockTypes();
