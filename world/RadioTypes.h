#pragma once

/// Registers the music radio's component types.
void RegisterRadioTypes();
