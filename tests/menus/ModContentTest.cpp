/*
 * Compares three model files under content/mods byte for byte with what the modmodels builders
 * return now, so a changed builder fails here until the files are written again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/content/Resources.h"
#include "menus/ModModels.h"

namespace fs = std::filesystem;

namespace
{
// The shipped mod models are written by code; LAVOURA_UPDATE_FIXTURES=1 writes them again.
TEST(ModContent, ShippedModelsAreTheGeneratedOnes)
{
    const fs::path dir = fs::path(LAVOURA_SOURCE_DIR) / "content" / "mods";
    const std::pair<const char*, std::vector<std::uint8_t>> models[] = {{"trator_mod.glb", modmodels::Vehicle()},
                                                                        {"carreta_mod.glb", modmodels::Trailer()},
                                                                        {"plantadeira_mod.glb", modmodels::Planter()}};
    for (const auto& [name, bytes] : models)
    {
        // Only the variable's presence counts, so a value of 0 rewrites the files too.
        if (std::getenv("LAVOURA_UPDATE_FIXTURES"))
        {
            fs::create_directories(dir);
            std::ofstream(dir / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        // Reads back even a file just written; a missing one yields no bytes and fails under its
        // name.
        std::ifstream in(dir / name, std::ios::binary);
        EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}), bytes) << name;
    }
}
} // namespace
