/*
 * Checks how AudioClip gets its samples: from WAV and MP3 files on disk and from a callback. The
 * helpers write tiny files under the temporary folder, and the tests load them, compare the result
 * and delete them. The last test follows a streamed clip from its callback through a playing
 * source to the mixed output. Each test creates a Harness first, as log lines and the audio module
 * are read from it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace
{
// The process id in the name keeps tests that run at once in separate processes from sharing a
// file. Within one process the same name gives the same path again.
std::string TempFile(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-" + name)).string();
}

void Put32(std::ofstream& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::ofstream& out, std::uint16_t v)
{
    out.put(static_cast<char>(v & 0xFF));
    out.put(static_cast<char>(v >> 8));
}

// A 16-bit PCM WAV file of the given samples.
void WriteWav(const std::string& file, const std::vector<std::int16_t>& samples, int channels, int rate)
{
    std::ofstream out(file, std::ios::binary);
    auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
    // the data head make 36. Six samples add 12 bytes, so 48 is written.
    Put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<std::uint16_t>(channels));
    Put32(out, static_cast<std::uint32_t>(rate));
    Put32(out, static_cast<std::uint32_t>(rate * channels * 2));
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, bytes);
    for (std::int16_t s : samples)
        Put16(out, static_cast<std::uint16_t>(s));
}

// MPEG-1 layer III frames, 128 kbit/s, 44.1 kHz, mono, with empty side information: a decoder reads
// them as silence. No encoder is needed to make a real stream this way.
void WriteSilentMp3(const std::string& file, int frames)
{
    std::ofstream out(file, std::ios::binary);
    const int frameBytes = 144 * 128000 / 44100; // 417, no padding
    for (int f = 0; f < frames; ++f)
    {
        const unsigned char header[4] = {0xFF, 0xFB, 0x90, 0xC0};
        out.write(reinterpret_cast<const char*>(header), 4);
        // The 413 bytes after the header are zero, which empties both the side information and the
        // sound data.
        for (int i = 4; i < frameBytes; ++i)
            out.put('\0');
    }
}

void WriteText(const std::string& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
} // namespace

TEST(AudioClip, WavIsConvertedToFloatAtItsOwnRate)
{
    engine::testing::Harness h;
    std::string file = TempFile("tone.wav");
    // Six interleaved stereo values make three frames. Dividing by 32768 turns 16384 into 0.5 and
    // -32768 into exactly -1.
    WriteWav(file, {0, 16384, -16384, 32767, 0, -32768}, 2, 22050);
    auto clip = AudioClip::LoadFile(file);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->samples(), 3);
    ASSERT_EQ(clip->data().size(), 6u);
    EXPECT_NEAR(clip->data()[1], 0.5f, 1e-4f);
    EXPECT_NEAR(clip->data()[2], -0.5f, 1e-4f);
    EXPECT_NEAR(clip->data()[5], -1.0f, 1e-4f);
    std::filesystem::remove(file);
}

TEST(AudioClip, MissingOrBrokenFilesLogAndGiveNull)
{
    engine::testing::Harness h;
    std::string junkWav = TempFile("junk.wav");
    std::string junkMp3 = TempFile("junk.mp3");
    // Begins with the right four letters, so a check of those alone would let it through.
    WriteText(junkWav, "RIFF but not really a wave file");
    WriteText(junkMp3, "this is not an mp3 stream at all");
    struct Case
    {
        std::string file;
        const char* why;
    };
    const Case cases[] = {{TempFile("missing.wav"), "missing wav"},
                          {TempFile("missing.mp3"), "missing mp3"},
                          {junkWav, "broken wav"},
                          {junkMp3, "broken mp3"},
                          {TempFile("clip.ogg"), "unknown kind"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        // Drops the lines of the case before, so that the count is this case's own.
        h.ClearLog();
        EXPECT_EQ(AudioClip::LoadFile(c.file), nullptr);
        EXPECT_EQ(h.CountLog(LogKind::Warning), 1);
        EXPECT_TRUE(h.LogContains(c.file));
    }
    std::filesystem::remove(junkWav);
    std::filesystem::remove(junkMp3);
}

TEST(AudioClip, Mp3DecodesWholeOrStreamed)
{
    engine::testing::Harness h;
    std::string file = TempFile("silence.mp3");
    WriteSilentMp3(file, 40);
    auto clip = AudioClip::LoadMp3(file, 0);
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->streaming());
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->channels(), 1);
    // An MPEG-1 layer III frame holds 1152 samples. Up to two of the 40 frames may be missing from
    // the decoded clip.
    EXPECT_GE(clip->samples(), 38 * 1152);
    EXPECT_LE(clip->samples(), 40 * 1152);
    for (float s : clip->data())
        ASSERT_EQ(s, 0.0f);

    auto streamed = AudioClip::LoadMp3(file, 1);
    ASSERT_NE(streamed, nullptr);
    EXPECT_TRUE(streamed->streaming());
    // 0.03 s is 1323 samples at 44.1 kHz, so the streamed length may be off by a little more than
    // one frame.
    EXPECT_NEAR(streamed->length(), clip->length(), 0.03f);
    auto reader = streamed->OpenStream();
    ASSERT_NE(reader, nullptr);
    std::vector<float> block(4096);
    int total = 0;
    // Read gives 0 at the end, which ends the loop. The sum must match the whole clip exactly,
    // though the length above is allowed to differ.
    while (int got = reader->Read(block.data(), 4096))
        total += got;
    EXPECT_EQ(total, clip->samples());
    std::filesystem::remove(file);
}

TEST(AudioClip, StreamedGeneratedClipIsPulledByTheMixer)
{
    engine::testing::Harness h;
    h.NewScene();
    GameObject::Create("Ears")->AddComponent<AudioListener>();
    // Atomic, because the mixer may call the generator from another thread.
    std::atomic<int> pulls{0};
    auto clip = AudioClip::Create("ramp", 48000, 1, 24000, true,
                                  [&pulls](std::span<float> d)
                                  {
                                      pulls.fetch_add(1);
                                      for (float& s : d)
                                          s = 0.5f;
                                  });
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(clip->streaming());
    EXPECT_FLOAT_EQ(clip->length(), 2.0f);
    auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    s->clip = clip;
    s->Play();
    h.Step(1);
    auto mix = h.runtime().GetModule<AudioModule>()->MixForTest(4800);
    EXPECT_GT(pulls.load(), 0);
    EXPECT_NEAR(mix[100], 0.5f, 1e-6f);
    // 4800 stereo frames are 9600 values, so 9599 is the last one, on the right. The constant must
    // hold its level up to there.
    EXPECT_NEAR(mix[9599], 0.5f, 1e-6f);

    EXPECT_EQ(AudioClip::Create("bad", 0, 1, 48000, false, nullptr), nullptr);
    EXPECT_EQ(AudioClip::Create("bad", 10, 3, 48000, false, nullptr), nullptr);
}
