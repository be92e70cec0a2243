/*
 * Passes the path straight to ReadSetupFile and hands back its reading unchanged.
 */
#include "window/setup_open.h"

SetupReading OpenSetup(const std::filesystem::path& file) {
    return ReadSetupFile(file);
}
