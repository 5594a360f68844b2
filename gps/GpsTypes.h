#pragma once

/// Registers the field GPS's component and record types.
void RegisterGpsTypes();
