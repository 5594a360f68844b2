#pragma once

/// Registers the vehicles' sound clips, which are made in code (content names them under "sounds/").
void RegisterEngineClips();
