#pragma once

/// Makes the terrain's component types known to scene files.
void RegisterTerrainTypes();
