#pragma once

/// Makes the terrain's component types known to scene files and fills the game state's hooks into the index map.
void RegisterTerrainTypes();
