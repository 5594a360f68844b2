#pragma once

/// Makes the game core's component types and content loaders known to scene files.
void RegisterCoreTypes();
