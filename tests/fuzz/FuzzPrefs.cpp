// "prefs.json" as the preference store reads it at first use, then a change written back and read again.
#include <cstdint>
#include <fstream>

#include "engine/storage/PlayerPrefs.h"
#include "tests/fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::ofstream(fuzz::Folder() / "prefs.json", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::PlayerPrefs::Reset();
    (void)engine::PlayerPrefs::GetInt("Quality", 2);
    (void)engine::PlayerPrefs::GetFloat("Volume", 1.0f);
    (void)engine::PlayerPrefs::GetString("CURRENT_MAP_NAME");
    engine::PlayerPrefs::SetInt("Quality", 3);
    (void)engine::PlayerPrefs::Save();
    engine::PlayerPrefs::Reset();
    (void)engine::PlayerPrefs::HasKey("Quality");
    engine::PlayerPrefs::Reset();
    fuzz::Clear();
    return 0;
}
