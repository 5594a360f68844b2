#pragma once

/// Registers the livestock component types and fills the game state's livestock save hook.
void RegisterLivestockTypes();
