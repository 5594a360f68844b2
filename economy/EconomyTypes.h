#pragma once

/// Registers the money, phone, shop, grain price and minimap components and their hooks.
void RegisterEconomyTypes();
