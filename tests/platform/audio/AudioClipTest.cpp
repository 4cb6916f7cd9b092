/*
 * Checks how audio clips are built from raw samples, decoded from WAV bytes and fetched by name.
 * Most WAV inputs are made in memory by one helper, so a test can compare decoded values with the
 * floats it started from. The by-name tests write files under a temporary content root, look them
 * up through Audio, and put the old root back afterwards. Failures are expected to come back as
 * error text from LoadWav, or as a silent placeholder plus a log entry from Audio::Clip. A last
 * group loads the real content folder, so it depends on the root in force when it runs.
 */
#include "AudioTestUtil.h"

#include "platform/audio/Audio.h"
#include "platform/core/Resources.h"
#include "platform/base/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>

#include <unistd.h>

namespace fen {
namespace {

// A 16-bit PCM RIFF/WAVE image of the given samples (interleaved when stereo).
std::vector<std::byte> Wav16(const std::vector<float>& samples, int channels, int rate) {
    std::vector<std::byte> out;
    // Copies raw object bytes, so the integers land in host byte order; RIFF wants little-endian,
    // which a little-endian host gives directly.
    auto put = [&](const void* p, std::size_t n) {
        const auto* b = static_cast<const std::byte*>(p);
        out.insert(out.end(), b, b + n);
    };
    auto u32 = [&](std::uint32_t v) { put(&v, 4); };
    auto u16 = [&](std::uint16_t v) { put(&v, 2); };
    // The sample vector already counts every channel, so two bytes per entry is the full payload:
    // 2205 mono samples make 4410 bytes.
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    put("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36. With 4410 data bytes the field holds 4446.
    u32(36 + dataBytes);
    put("WAVEfmt ", 8);
    u32(16);
    // Format tag 1 is integer PCM.
    u16(1);
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame: 8 channels at 48000 Hz give 768000 and 16.
    u32(static_cast<std::uint32_t>(rate * channels * 2));
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    put("data", 4);
    u32(dataBytes);
    for (float s : samples) {
        // Input must stay within -1 to 1 to fit 16 bits. Full scale becomes 32767, and 0.5 becomes
        // 16383.5, which lround takes to 16384.
        const auto v = static_cast<std::int16_t>(std::lround(s * 32767.0f));
        put(&v, 2);
    }
    return out;
}

TEST(AudioClip, SamplesMadeInCodeGiveLengthAndChannels) {
    const auto mono = AudioClip::FromSamples("beep", std::vector<float>(22050, 0.1f), 1, 22050);
    EXPECT_EQ(mono->name(), "beep");
    EXPECT_EQ(mono->channels(), 1);
    EXPECT_EQ(mono->samples(), 22050);
    EXPECT_FLOAT_EQ(mono->length(), 1.0f);
    // samples() counts frames, not floats: 48001 values over two channels hold 24000 whole frames,
    // or half a second at 48 kHz.
    const auto stereo = AudioClip::FromSamples("wide", std::vector<float>(48001, 0.1f), 2, 48000);
    EXPECT_EQ(stereo->samples(), 24000); // a dangling half frame is dropped
    EXPECT_FLOAT_EQ(stereo->length(), 0.5f);
    const auto placeholder = AudioClip::Placeholder("gone");
    EXPECT_TRUE(placeholder->isPlaceholder());
    EXPECT_EQ(placeholder->length(), 0.0f);
}

TEST(AudioClip, WavIsConvertedToFloatAtTheTargetRate) {
    // A tenth of a second of a 441 Hz sine, 50 samples to the period, so the 0.5 peak is reached
    // closely and many times over.
    std::vector<float> tone(2205);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * std::sin(2.0f * 3.14159265f * 441.0f * i / 22050.0f);
    const auto bytes = Wav16(tone, 1, 22050);

    // A target rate of 0 keeps the file's own rate, so samples can be compared index by index.
    const auto same = AudioClip::LoadWav("tone", bytes, 0);
    ASSERT_TRUE(same.ok()) << same.error;
    EXPECT_EQ(same.clip->frequency(), 22050);
    EXPECT_EQ(same.clip->samples(), 2205);
    // One 16-bit step is about 0.00003, so this tolerance absorbs rounding but not a wrong scale.
    EXPECT_NEAR(same.clip->Sample(5, 0), tone[5], 1e-4f);

    const auto resampled = AudioClip::LoadWav("tone", bytes, 48000);
    ASSERT_TRUE(resampled.ok()) << resampled.error;
    EXPECT_EQ(resampled.clip->frequency(), 48000);
    // The ideal result is 4800 samples; 0.002 s allows 96 either way for the resampler's edges.
    EXPECT_NEAR(resampled.clip->length(), 0.1f, 0.002f);
    float peak = 0.0f;
    for (int i = 0; i < resampled.clip->samples(); ++i)
        peak = std::max(peak, std::fabs(resampled.clip->Sample(i, 0)));
    // Length alone would not show a resampler that changes loudness, so the peak has to survive as
    // well.
    EXPECT_NEAR(peak, 0.5f, 0.02f);

    const auto stereo = AudioClip::LoadWav("pair", Wav16({0.25f, -0.25f, 0.25f, -0.25f}, 2, 44100), 0);
    ASSERT_TRUE(stereo.ok()) << stereo.error;
    EXPECT_EQ(stereo.clip->channels(), 2);
    // Second frame, second channel: the fourth interleaved value. Swapped channels would give
    // +0.25 here.
    EXPECT_NEAR(stereo.clip->Sample(1, 1), -0.25f, 1e-4f);
}

TEST(AudioClip, BrokenWavReportsWhy) {
    // The array includes its terminating null, so the loader gets 17 bytes: a plausible RIFF/WAVE
    // start and then no complete chunk header.
    const char junk[] = "RIFF1234WAVEnope";
    const auto load = AudioClip::LoadWav("junk", std::as_bytes(std::span(junk)), 48000);
    EXPECT_FALSE(load.ok());
    EXPECT_NE(load.error.find("audio clip 'junk'"), std::string::npos) << load.error;
    EXPECT_FALSE(AudioClip::LoadWav("empty", {}, 48000).ok());
}

// Found by fuzzing: fourteen bytes at two million samples a second, resampled to 48 kHz,
// come out as less than one sample; the clip loads empty (UBSan saw a copy into no storage).
TEST(AudioClip, WavConvertingToLessThanOneSampleLoadsEmpty) {
    std::ifstream in(std::filesystem::path(FENLOW_SOURCE_DIR) / "tests/regressions/wav_resampled_to_nothing.wav",
                     std::ios::binary);
    ASSERT_TRUE(in);
    const std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto load = AudioClip::LoadWav("blip", std::as_bytes(std::span(raw)), 48000);
    // An empty result still counts as a successful load, so ok() has to hold before the clip is
    // read.
    ASSERT_TRUE(load.ok()) << load.error;
    EXPECT_EQ(load.clip->samples(), 0);
}

// Clip assets by name from a content folder of our own.
struct ClipsFixture : ::testing::Test {
    // Process id plus test name keeps test processes running side by side out of each other's
    // folders.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("fenlow-audio-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Initialised when the fixture is constructed, before SetUp replaces the root, so it holds the
    // value TearDown must restore.
    std::filesystem::path saved = Resources::ContentRoot();
    void SetUp() override {
        std::filesystem::create_directories(root / "audio");
        Audio::RegisterLoaders();
        Resources::SetContentRoot(root);
    }
    void TearDown() override {
        Resources::SetContentRoot(saved);
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& file, const std::vector<std::byte>& bytes) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a test asks for the clip.
        std::ofstream(root / "audio" / file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
};

TEST_F(ClipsFixture, LoadsByNameOnceAtTheDeviceRate) {
    Write("quack.wav", Wav16(std::vector<float>(2205, 0.3f), 1, 22050));
    const auto a = Audio::Clip("quack");
    ASSERT_FALSE(a->isPlaceholder());
    // Compared with the rate Audio reports rather than a fixed number, since the file's 22050 Hz
    // need not be the device's.
    EXPECT_EQ(a->frequency(), Audio::clipRate());
    EXPECT_NEAR(a->length(), 0.1f, 0.002f);
    // Pointer equality: the second lookup must return the same clip object, not an equal one
    // decoded again.
    EXPECT_EQ(Audio::Clip("quack"), a);
}

TEST_F(ClipsFixture, MissingOrBadClipIsReportedOnceAndPlaysSilence) {
    Write("broken.wav", {std::byte{1}, std::byte{2}, std::byte{3}});
    LogCapture cap;
    // A missing file, a file too short for a RIFF header, and two names that would lead out of the
    // audio folder must end the same way.
    for (const char* name : {"nothere", "broken", "../escape", "/abs"}) {
        SCOPED_TRACE(name);
        const auto first = Audio::Clip(name);
        const auto again = Audio::Clip(name);
        ASSERT_TRUE(first);
        EXPECT_TRUE(first->isPlaceholder());
        EXPECT_EQ(first, again);
        EXPECT_EQ(first->name(), name);
        EXPECT_EQ(first->length(), 0.0f);
        // Two lookups, one error: the failed result is remembered too, so a sound requested every
        // frame does not flood the log.
        EXPECT_EQ(cap.Count(ELogLevel::Error, name), 1);

        SoftwareMixer mixer;
        // A placeholder is a valid pointer that callers may pass on, but the mixer starts no voice
        // for it.
        EXPECT_FALSE(mixer.Play(mixer.CreateEmitter(), first));
    }
}

// The game's own sound effects ship in content/audio; each must load, be short and small.
TEST(GameSounds, EveryShippedClipLoads) {
    Audio::RegisterLoaders();
    const std::filesystem::path folder = Resources::ContentRoot() / "audio";
    LogCapture cap;
    const char* names[] = {"gunshot", "duck_quack", "duck_hit",   "wing_flap",     "button_click",
                           "coin",    "win_jingle", "lose_sting", "marsh_ambient", "footstep"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const auto clip = Audio::Clip(name);
        ASSERT_TRUE(clip);
        EXPECT_FALSE(clip->isPlaceholder());
        EXPECT_GT(clip->length(), 0.02f);
        // The error_code overload does not throw; for a missing file it returns the largest value,
        // so the size check fails as well.
        std::error_code error;
        EXPECT_LT(std::filesystem::file_size(folder / (std::string(name) + ".wav"), error), 100u * 1024u);
        EXPECT_FALSE(error);
        float peak = 0.0f;
        for (int i = 0; i < clip->samples(); ++i)
            peak = std::max(peak, std::fabs(clip->Sample(i, 0)));
        // Guards against a file that decodes but is practically silent. Channel 0 alone is
        // measured.
        EXPECT_GT(peak, 0.1f);
        EXPECT_LE(peak, 1.0f);
    }
    EXPECT_EQ(cap.Count(ELogLevel::Error), 0);
}

// Sizes come from the header, so they are checked before anything is allocated: a file of a
// few bytes must not grow into hundreds of megabytes on conversion.
TEST(AudioClip, WavPastTheLimitsIsRefusedFromItsHeader) {
    // The first case shows the cost of a bad rate: 800 values over 8 channels are 100 frames, or
    // 100 s at 1 Hz. At 48 kHz that is 4.8 million frames, about 154 MB of floats from a 1644-byte
    // file.
    struct Case {
        const char* name;
        std::vector<std::byte> bytes;
        const char* refused; // empty: loads
    } cases[] = {
        {"8 channels at 1 Hz", Wav16(std::vector<float>(800, 0.1f), 8, 1),
         "sample rate 1 Hz is outside 8000 to 192000 Hz"},
        {"9 channels", Wav16(std::vector<float>(900, 0.1f), 9, 48000), "9 channels, more than 8"},
        {"384 kHz", Wav16(std::vector<float>(100, 0.1f), 1, 384000), "sample rate 384000 Hz"},
        {"8 channels at 48 kHz", Wav16(std::vector<float>(800, 0.1f), 8, 48000), ""},
        {"8 kHz", Wav16(std::vector<float>(100, 0.1f), 1, 8000), ""},
        {"no samples", Wav16({}, 1, 48000), ""},
    };
    // A data chunk that claims more bytes than the file holds.
    std::vector<std::byte> truncated = Wav16(std::vector<float>(10, 0.1f), 1, 48000);
    // Drops two samples but leaves the header alone: it still announces 20 data bytes while 16
    // remain.
    truncated.resize(truncated.size() - 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioClipLoad load = AudioClip::LoadWav("clip", c.bytes, 48000);
        // Both directions are checked: a case with refusal text must fail, and one without must
        // load, including the file with no samples.
        EXPECT_EQ(load.ok(), *c.refused == '\0') << load.error;
        if (*c.refused) {
            EXPECT_NE(load.error.find(std::string("audio clip 'clip': refused: ") + c.refused), std::string::npos)
                << load.error;
        }
    }
    AudioClipLoad cut = AudioClip::LoadWav("clip", truncated, 48000);
    EXPECT_FALSE(cut.ok());
    EXPECT_NE(cut.error.find("a chunk is larger than the file"), std::string::npos) << cut.error;
}

} // namespace
} // namespace fen
