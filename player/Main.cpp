// The program's entry: one player, bound to the skin, running until "Exit".
#include <cstdio>
#include <string>

#include "platform/files/Paths.h"
#include "platform/window/Window.h"
#include "player/Player.h"

int main() {
    int status = 0;
    {
        CPlayer player(GetModuleHandleW(nullptr));
        if (player.IsCreated()) {
            std::string problem;
            if (player.BindControls(&problem)) {
                // An empty tree would not tell the user why it is empty.
                if (const std::string card = CardFolderProblem(); !card.empty())
                    std::fprintf(stderr, "Cadenza2: %s\n", card.c_str());
                player.Run();
            } else {
                // Without its controls the player would only show a dead window.
                std::fprintf(stderr, "Cadenza2: %s\n", problem.c_str());
                status = 1;
            }
        } else {
            // Scripts that start the player would otherwise wait on a silent exit.
            std::fprintf(stderr, "Cadenza2: already running; asked the running copy to show its window\n");
        }
    }
    return status;
}
