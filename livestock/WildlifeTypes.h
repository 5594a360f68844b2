#pragma once

/// Registers the wild animals, their poses and the load-bed holder.
void RegisterWildlifeTypes();
