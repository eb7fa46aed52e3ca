// The game's executable: reads the command line, lists the start-up hooks in their order and runs the app.

#include "game/Launch/Launcher.h"

int main(int argc, char** argv) {
    return Sources::Launcher::Main(argc, argv);
}
