// SPDX-License-Identifier: GPL-3.0-or-later
// The ALSA speaker recorded through ALSA's file plugin: the tones' frequencies and lengths are
// measured from the samples, and the calls last their durations although the file takes samples
// at once. A device that does not open leaves the tones silent with their durations.
#include "platform/audio/alsa_speaker.h"

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct measured_tone {
    double frequency;  // hertz, from the sign changes
    double seconds;    // from the number of samples
};

// Walks the chunks of the file, each a four-byte name, a four-byte size and then its content,
// until it reaches the one named data. A file without that chunk gives an empty list.
std::vector<int16_t> wav_samples(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples;
    // The data chunk follows the RIFF header and the format chunk.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id(bytes.data() + at, 4);
        uint32_t size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        if (id == "data") {
            // The end is held to the bytes really read, in case the header states a larger size
            // than the file has.
            const size_t end = std::min(bytes.size(), at + 8 + size);
            for (size_t i = at + 8; i + 1 < end; i += 2) {
                int16_t sample = 0;
                std::memcpy(&sample, bytes.data() + i, 2);
                samples.push_back(sample);
            }
            break;
        }
        at += 8 + size;
    }
    return samples;
}

// Splits the recording into runs of sound between silences and measures each run.
std::vector<measured_tone> measure(const std::vector<int16_t>& samples) {
    // A run ends at the first zero sample, so a tone is measured as one piece only if its wave
    // never rests on zero. Every sample counts as one step in time, which requires a
    // single-channel recording.
    std::vector<measured_tone> tones;
    size_t i = 0;
    while (i < samples.size()) {
        while (i < samples.size() && samples[i] == 0) ++i;
        const size_t start = i;
        int crossings = 0;
        while (i < samples.size() && samples[i] != 0) {
            // The first sample of a run has no predecessor within it, and at index 0 there is none
            // at all, so it is not compared.
            if (i > start && (samples[i] > 0) != (samples[i - 1] > 0)) ++crossings;
            ++i;
        }
        if (i > start) {
            const double seconds = static_cast<double>(i - start) / SPEAKER_SAMPLE_RATE;
            // A full wave changes sign twice, hence the division by 2: 241 changes in 0.274 s give
            // about 439.8 Hz.
            tones.push_back({crossings / 2.0 / seconds, seconds});
        }
    }
    return tones;
}

struct alsa_speaker_test : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        // mkdtemp writes the directory's final name over the X's, so this has to be a writable
        // array.
        char name[] = "/tmp/ochess-alsa.XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override {
        ::unsetenv("ALSA_CONFIG_PATH");
        // ALSA keeps its parsed configuration for the whole process. Dropping it after the
        // variable has changed makes the next open read the settings anew, so no test inherits
        // another's device.
        snd_config_update_free_global();
        fs::remove_all(dir);
    }
    void use_config(const std::string& text) {
        const fs::path config = dir / "asound.conf";
        std::ofstream(config) << text;
        ::setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
        snd_config_update_free_global();
    }
};

TEST_F(alsa_speaker_test, recorded_tones_have_their_frequencies_and_lengths) {
    const fs::path wav = dir / "out.wav";
    use_config("pcm.!default { type file slave.pcm { type null } file \"" + wav.string() +
               "\" format \"wav\" }\n");
    alsa_speaker speaker;
    const auto start = std::chrono::steady_clock::now();
    speaker.play_tone(440, 274);
    speaker.play_silence(50);
    speaker.play_tone(100, 274);
    speaker.play_silence(50);
    speaker.play_tone(1200, 54);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    speaker.close();
    ASSERT_NE(speaker.tried, true);
    // At least the sound's own length: the calls keep time. The recording below shows that nothing
    // was played twice or stretched; an upper bound on the clock would only measure the machine's load.
    EXPECT_GE(elapsed, std::chrono::milliseconds(274 + 50 + 274 + 50 + 54));
    const std::vector<measured_tone> tones = measure(wav_samples(wav));
    ASSERT_EQ(tones.size(), 3u);
    const double expected[][2] = {{440, 0.274}, {100, 0.274}, {1200, 0.054}};
    for (size_t i = 0; i < tones.size(); ++i) {
        EXPECT_NEAR(tones[i].frequency, expected[i][0], expected[i][0] * 0.02) << i;
        EXPECT_NEAR(tones[i].seconds, expected[i][1], 0.002) << i;
    }
}

// The configuration names a sound card that is not expected to exist, so opening fails and pcm
// stays null while tried is set. Both tones must still take their 120 ms, and close must cope with
// the null pcm.
TEST_F(alsa_speaker_test, no_device_is_silent_but_keeps_time) {
    use_config("pcm.!default { type hw card 97 }\n");
    alsa_speaker speaker;
    const auto start = std::chrono::steady_clock::now();
    speaker.play_tone(600, 120);
    speaker.play_tone(600, 120);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(240));
    EXPECT_TRUE(speaker.tried);
    EXPECT_EQ(speaker.pcm, nullptr);
    speaker.close();
}

}  // namespace
