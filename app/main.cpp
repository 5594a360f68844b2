// The game executable: reads the command line and runs the game.
#include <cstdio>

#include "app/GameApp.h"

int main(int argc, char** argv)
{
    std::optional<GameOptions> options = GameOptions::Parse(argc, argv);
    if (!options)
    {
        std::fputs(GameOptions::Usage(), stderr);
        return 2;
    }
    return GameApp::Run(std::move(*options));
}
