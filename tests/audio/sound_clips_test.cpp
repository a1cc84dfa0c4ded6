// The clips the build synthesises (tools/make_sounds) are read back from the sounds folder and
// measured: each must be there, audible, of its length, sound like what it stands for, and
// differ from the others.
#include "platform/audio/audio_clip.h"
#include "sound_features.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace {

namespace sf = sound_features;

// Only NoTwoAreAlike walks this list. The two case tables below spell the names out again, so a
// new clip has to be added in all three places to be fully covered.
const char* const kNames[] = {"button", "button1Convert", "canHit", "ballHit", "blast", "clapping", "woo", "chain",
                             "whoosh", "canClatter", "canFloor", "fuse", "panel"};
// The music loops: a lower rate, since they carry nothing high and the browser downloads them.
const char* const kMusic[] = {"musicMenu", "musicLevel"};
// Half of sf::kRate, so seconds() would report a 4 s loop (88200 samples) as 2 s. The music test
// therefore works out length from this constant.
constexpr int kMusicRate = 22050;

// Returns the clip as mono floats. A wrong rate or channel count is reported but the samples still
// come back, while a clip that fails to load gives an empty vector.
std::vector<float> load(const std::string& name, int rate = 44100) {
  std::string error;
  const tt::AudioClipRef clip = tt::AudioClip::fromFile(std::string(TINTOSS_SOUNDS_DIR) + "/" + name + ".wav", error);
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and can't be
  // used in a function that returns one. The early return below is what keeps a null clip from
  // being dereferenced.
  EXPECT_TRUE(clip) << error;
  if (!clip) return {};
  EXPECT_EQ(clip->frequency(), rate) << name;
  EXPECT_EQ(clip->channels(), 1) << name;
  std::vector<float> s(clip->samples().size());
  // Scales 16-bit samples so that -32768 becomes -1.0 and 32767 just under 1.0. The peak and RMS
  // limits in the tests are fractions of this full scale.
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(clip->samples()[i]) / 32768.0f;
  return s;
}

double seconds(const std::vector<float>& s) { return static_cast<double>(s.size()) / sf::kRate; }

TEST(SoundClips, EachIsThereAudibleAndOfItsLength) {
  struct Case {
    const char* name;
    double minSeconds, maxSeconds;
  };
  const Case cases[] = {
      {"button", 0.02, 0.1},          // a click
      {"button1Convert", 0.1, 0.35},  // two short tones
      {"canHit", 0.25, 1.0},          // rings a little
      {"ballHit", 0.08, 0.35},        // short
      {"blast", 1.0, 3.0},
      {"clapping", 1.8, 3.5},  // a couple of seconds
      {"woo", 0.6, 2.0},
      {"chain", 2.0, 2.0},  // exactly: Chain repeats it end to end by its length
      {"whoosh", 0.25, 0.6},
      {"canClatter", 0.15, 0.45},
      {"canFloor", 0.35, 0.8},
      {"fuse", 0.5, 1.0},
      {"panel", 0.1, 0.3},
  };
  for (const Case& c : cases) {
    const auto s = load(c.name);
    // The half sample of slack absorbs rounding without letting a whole sample through: chain,
    // with both limits at 2.0 s, must have exactly 88200 samples.
    EXPECT_GE(seconds(s), c.minSeconds - 0.5 / sf::kRate) << c.name;
    EXPECT_LE(seconds(s), c.maxSeconds + 0.5 / sf::kRate) << c.name;
    EXPECT_GT(sf::peak(s), 0.2) << c.name;
    // Peak alone would pass a near-silent clip with one stray spike: a single full-scale sample in
    // a second of silence has an RMS of about 0.005.
    EXPECT_GT(sf::rms(s), 0.02) << c.name;
    EXPECT_LE(sf::peak(s), 1.0) << c.name;
  }
}

TEST(SoundClips, EachSoundsLikeWhatItStandsFor) {
  struct Case {
    const char* name;
    // Completes the failure message after "should be", so it must be reworded whenever the limits
    // in its predicate change.
    const char* meant;
    std::function<bool(const std::vector<float>&)> holds;
  };
  const Case cases[] = {
      {"canHit", "bright: its energy centred above 1.5 kHz, ringing for 0.2 s or more",
       [](auto& s) { return sf::spectralCentroid(s) > 1500 && sf::energyBelow(s, 1000) < 0.2 && sf::decayTime(s) > 0.2; }},
      {"ballHit", "dull: nearly all energy below 250 Hz, gone within 0.3 s",
       [](auto& s) { return sf::energyBelow(s, 250) > 0.8 && sf::decayTime(s) < 0.3; }},
      {"blast", "a low boom (a third of the energy below 120 Hz) under broad noise (a sixth above 500 Hz), dying over a second or more",
       [](auto& s) { return sf::energyBelow(s, 120) > 0.33 && 1 - sf::energyBelow(s, 500) > 0.16 && sf::decayTime(s) > 1.0; }},
      {"clapping", "noise in the hand-clap band, kept up for well over a second",
       [](auto& s) { return sf::spectralCentroid(s) > 1000 && sf::spectralCentroid(s) < 4000 && sf::decayTime(s) > 1.5; }},
      {"woo", "a voice in the speaking range whose pitch falls by a third or more",
       [](auto& s) {
         // Both windows are 2048 samples, about 46 ms, which holds more than three periods even at
         // the 80 Hz search floor. The late one ends at four fifths of the clip, leaving the very
         // start and end unmeasured.
         const double early = sf::pitch(s, s.size() / 5, 2048, 80, 600);
         const double late = sf::pitch(s, s.size() * 4 / 5 - 2048, 2048, 80, 600);
         return early < 450 && late > 100 && early > 1.33 * late;
       }},
      {"button", "soft and short: under half scale, gone within 0.06 s",
       [](auto& s) { return sf::peak(s) < 0.5 && sf::decayTime(s) < 0.06; }},
      {"button1Convert", "two tones, the second higher",
       [](auto& s) {
         // Each half is measured on its own, so the change of tone must fall near the middle. With
         // a first tone of 500 Hz the second must be above 600.
         const double first = sf::dominantFrequency(s, 0, s.size() / 2);
         const double second = sf::dominantFrequency(s, s.size() / 2, s.size() / 2);
         return second > 1.2 * first;
       }},
      {"chain", "a metal rattle: bright, with many separate hits",
       [](auto& s) { return sf::spectralCentroid(s) > 2000 && sf::onsets(s) >= 10; }},
      {"whoosh", "a breath of air: one swell, loudest in its middle, with no hit in it",
       [](auto& s) {
         // Works in 10 ms frames: for a 0.4 s clip, 40 frames, the loudest must be one of frames
         // 11 to 29.
         const auto env = sf::envelope(s);
         const size_t top = static_cast<size_t>(std::max_element(env.begin(), env.end()) - env.begin());
         return top > env.size() / 4 && top < env.size() * 3 / 4 && sf::onsets(s) <= 1;
       }},
      {"canClatter", "a light tin knock: bright and gone within a third of a second",
       [](auto& s) { return sf::spectralCentroid(s) > 1500 && sf::decayTime(s) < 0.33; }},
      {"canFloor", "a can landing: a low thud (a fifth of the energy under 400 Hz) and bounces after it",
       [](auto& s) { return sf::energyBelow(s, 400) > 0.2 && sf::onsets(s) >= 2; }},
      {"fuse", "a hiss: high noise kept up to its last fifth",
       [](auto& s) {
         // The stretch from three fifths to four fifths, so the final fifth is free to fade out.
         // In a 0.5 s clip that is samples 13230 to 17640.
         const std::vector<float> late(s.begin() + static_cast<long>(s.size() * 3 / 5), s.begin() + static_cast<long>(s.size() * 4 / 5));
         return sf::spectralCentroid(s) > 3000 && sf::rms(late) > 0.3 * sf::rms(s);
       }},
      {"panel", "soft: under half scale", [](auto& s) { return sf::peak(s) < 0.5; }},
  };
  for (const Case& c : cases) EXPECT_TRUE(c.holds(load(c.name))) << c.name << " should be " << c.meant;
}

TEST(SoundClips, TheMusicLoopsAreShortSeamlessAndMadeOfNotes) {
  for (const char* name : kMusic) {
    // The expectations below don't all print the clip, so the trace adds its name to any failure.
    SCOPED_TRACE(name);
    const auto s = load(name, kMusicRate);
    const double length = static_cast<double>(s.size()) / kMusicRate;
    EXPECT_GE(length, 4.0);
    EXPECT_LE(length, 10.0) << "short: the browser downloads it";
    EXPECT_GT(sf::rms(s), 0.03);
    EXPECT_LE(sf::peak(s), 0.6) << "under the effects";
    // The end runs into the start: the step across the seam is no bigger than the steps inside.
    double biggest = 0;
    for (size_t i = 1; i < s.size(); ++i) biggest = std::max(biggest, double(std::abs(s[i] - s[i - 1])));
    // A bigger jump here would be heard as a click each time the loop repeats.
    EXPECT_LE(std::abs(s.front() - s.back()), biggest);
    // A tune, not a drone: the strongest note changes across the four bars.
    std::set<long> notes;
    // Rounding to whole hertz makes near-equal readings count as one note. Only distinctness
    // matters, so it does no harm that the measurement is not told the lower rate. Needing three
    // of four lets one bar repeat a note.
    for (int bar = 0; bar < 4; ++bar)
      notes.insert(std::lround(sf::dominantFrequency(s, s.size() * static_cast<size_t>(bar) / 4, 4096)));
    EXPECT_GE(notes.size(), 3u);
  }
}

TEST(SoundClips, NoTwoAreAlike) {
  // Length, loudness, brightness, low share and ring: two clips must differ by a third in at
  // least one, or a sound was copied in place of another.
  std::map<std::string, std::vector<double>> figures;
  for (const char* n : kNames) {
    const auto s = load(n);
    // The 0.01 keeps tiny low shares from counting as a difference: 0.0001 against 0.0002 would
    // differ by half, but 0.0101 against 0.0102 differ by about 1%.
    figures[n] = {seconds(s), sf::rms(s), sf::spectralCentroid(s), sf::energyBelow(s, 250) + 0.01, sf::decayTime(s)};
  }
  // Starting j after i compares each pair once and never a clip with itself.
  for (auto i = figures.begin(); i != figures.end(); ++i)
    for (auto j = std::next(i); j != figures.end(); ++j) {
      double most = 0;
      for (size_t k = 0; k < i->second.size(); ++k) {
        const double x = i->second[k], y = j->second[k];
        // Dividing by the larger figure makes the result the same in either order: 0.3 s against
        // 0.2 s gives 0.333, just enough to pass. If both are 0 the quotient is NaN, and std::max
        // with most as its first argument then keeps most.
        most = std::max(most, std::abs(x - y) / std::max(x, y));
      }
      EXPECT_GT(most, 0.33) << i->first << " and " << j->first << " measure alike";
    }
}

}  // namespace
