#pragma once

/// Registers the crop components and records and fills the clock's and game state's hooks into the store.
void RegisterCropsTypes();
