#include "platform/audio/audio_clip.h"

#include "platform/audio/ogg_file.h"
#include "platform/audio/wav_file.h"
#include "platform/core/data_root.h"
#include "platform/core/log.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <unordered_map>

namespace tt {
namespace {

std::string& folderOverride() {
  static std::string f;
  return f;
}

bool endsWith(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

bool exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

std::string stem(const std::string& path) {
  const size_t slash = path.rfind('/');
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = base.rfind('.');
  return dot == std::string::npos ? base : base.substr(0, dot);
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {
  assert(sampleRate > 0 && "a clip needs a positive sample rate");
  assert((channels == 1 || channels == 2) && "clips are mono or stereo");
}

void setSoundsFolder(std::string folder) { folderOverride() = std::move(folder); }

std::string soundsFolder() {
  if (!folderOverride().empty()) return folderOverride();
  if (const char* env = std::getenv("TINTOSS_SOUNDS"); env && *env) return env;
  return dataRoot() + "/assets/sounds";
}

AudioClipRef AudioClip::fromFile(const std::string& path, std::string& error) {
  WavData wav;
  if (!(endsWith(path, ".ogg") ? readOgg(path, wav, error) : readWav(path, wav, error))) return nullptr;
  return std::make_shared<AudioClip>(stem(path), wav.sampleRate, wav.channels, std::move(wav.samples));
}

AudioClipRef AudioClip::fromSamples(std::string name, const std::vector<float>& mono, int sampleRate) {
  std::vector<int16_t> pcm(mono.size());
  for (size_t i = 0; i < mono.size(); ++i) pcm[i] = toPcm16(mono[i]);
  return std::make_shared<AudioClip>(std::move(name), sampleRate, 1, std::move(pcm));
}

AudioClipRef AudioClip::named(const std::string& name) {
  // Keyed by the whole path, so a test or a setting that moves the folder reads the new files.
  static std::mutex mutex;  // scene loading is single-threaded today; this keeps it safe if not
  static std::unordered_map<std::string, AudioClipRef> cache;
  // A WAV file (what the build writes), else an Ogg Vorbis one (what the browser build ships).
  const std::string base = soundsFolder() + "/" + name;
  std::string path = base + ".wav";
  if (!exists(path) && exists(base + ".ogg")) path = base + ".ogg";
  std::lock_guard<std::mutex> lock(mutex);
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::string error;
  AudioClipRef clip = fromFile(path, error);
  if (!clip) {
    tt::log::warn("tintoss: sound \"%s\" will be silent: %s\n", name.c_str(), error.c_str());
    clip = std::make_shared<AudioClip>(name, 44100, 1, std::vector<int16_t>{});
  } else if (clip->name() != name) {
    // "a/b" style names read a file in a sub-folder; the sound keeps the name it was asked by.
    clip = std::make_shared<AudioClip>(name, clip->frequency(), clip->channels(), clip->samples());
  }
  cache.emplace(path, clip);
  return clip;
}

}  // namespace tt
