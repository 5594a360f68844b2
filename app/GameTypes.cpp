#include "app/GameTypes.h"

void RegisterGameTypes()
{
    // Each game folder adds its Register<Folder>Types() call here as it lands.
}
