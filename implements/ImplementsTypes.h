#pragma once

/// Makes the implement component types known to scene files.
void RegisterImplementsTypes();
