#pragma once

/// Makes every game component and record type known by name to scene files and saves.
void RegisterGameTypes();
