#pragma once
#include "app/GameOptions.h"

/// The game as the executable runs it: makes the runtime with real or null backends, seeds the random
/// sources, opens the menu or a map, records or replays a session and runs the frame loop until the frame
/// budget ends or the player quits.
class GameApp
{
  public:
    /// The process's exit status: 0, or 1 when something asked for could not be done.
    static int Run(GameOptions options);
};
