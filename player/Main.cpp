// The program's entry: one player, bound to the skin, running until "Exit".
#include <cstdio>
#include <string>

#include "platform/window/Window.h"
#include "player/Player.h"

int main() {
    int status = 0;
    {
        CPlayer player(GetModuleHandleW(nullptr));
        if (player.IsCreated()) {
            std::string problem;
            if (player.BindControls(&problem)) {
                player.Run();
            } else {
                // Without its controls the player would only show a dead window.
                std::fprintf(stderr, "Cadenza2: %s\n", problem.c_str());
                status = 1;
            }
        }
    }
    return status;
}
