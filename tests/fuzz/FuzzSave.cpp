// The game-state file as the load reads it: one file read, the bounded parse, the record tree with every
// field's checks, then the tree written back as the save would.
#include <cstdint>
#include <fstream>

#include "core/GameData.h"
#include "engine/storage/SaveFile.h"
#include "tests/fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto file = fuzz::Folder() / "Mapa" / "GameData.qxv";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::Json tree;
    if (engine::SaveFile::ReadKey("Mapa/GameData.qxv", GameData::kKey, tree) == engine::JsonFile::Status::Ok)
    {
        GameData loaded;
        engine::ReadContext ctx;
        ctx.file = file.string();
        engine::FromJson(tree, loaded, ctx);
        (void)engine::ToJson(loaded).dump();
    }
    fuzz::Clear();
    return 0;
}
