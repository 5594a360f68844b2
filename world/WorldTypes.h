#pragma once

/// Makes the world-ambience component types known to scene files.
void RegisterWorldTypes();
