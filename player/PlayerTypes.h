#pragma once

/// Makes the farmer's component and record types known to scene files.
void RegisterPlayerTypes();
