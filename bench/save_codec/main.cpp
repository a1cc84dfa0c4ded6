// Cost of the save file: decode and encode of one record in memory, and a whole Save() + Load()
// of the save manager on disk (atomic replace with its two fsyncs, then a read and decode).
// The .NET serializer takes about 22 us for one decode + encode of this record on this machine;
// the aim here is under 250 ns.
#include "persistence/save_codec.h"
#include "persistence/save_data.h"
#include "platform/core/engine.h"
#include "platform/storage/data_folder.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Best of several rounds, in nanoseconds per call: the least disturbed by the other work on
// a shared machine.
template <class F>
double nsPerOp(int iterations, F&& f) {
  double best = 1e300;
  for (int round = 0; round < 7; ++round) {
    const auto start = Clock::now();
    for (int i = 0; i < iterations; ++i) f(i);
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    best = std::min(best, ns / iterations);
  }
  return best;
}

}  // namespace

int main() {
  std::ifstream in(TINTOSS_SAVE_FIXTURE, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string file = ss.str();

  DecodedSave save;
  SaveFormatError error;
  if (!decodeSave(file, save, error)) {
    std::fprintf(stderr, "bench_save_codec: fixture unreadable: %s\n", error.message.c_str());
    return 1;
  }
  std::string out;
  long sink = 0;  // keeps the work observable

  const double decodeNs = nsPerOp(200000, [&](int) {
    decodeSave(file, save, error);
    sink += save.data.highScoreRat;
  });
  const double encodeNs = nsPerOp(200000, [&](int i) {
    save.data.sceneNumber = i;
    encodeSave(save.data, save.libraryName, out);
    sink += static_cast<unsigned char>(out[200]);
  });
  const double pairNs = nsPerOp(200000, [&](int i) {
    decodeSave(file, save, error);
    save.data.sceneNumber = i;
    encodeSave(save.data, save.libraryName, out);
    sink += static_cast<unsigned char>(out[200]);
  });

  // On disk, through the save manager, in a folder of our own.
  std::string folder = (std::filesystem::temp_directory_path() / "tintoss-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) return 1;
  tt::setDataFolder(folder);
  double diskNs = 0;
  {
    tt::Engine engine;
    SaveData* manager = engine.createObject("SaveData")->addComponent<SaveData>();
    manager->data = save.data;
    diskNs = nsPerOp(100, [&](int i) {
      manager->data.highScoreRat = i;
      manager->Save();
      manager->Load();
      sink += manager->data.highScoreRat;
    });
  }
  std::filesystem::remove_all(folder);

  std::printf("(checksum %ld)\n", sink);
  std::printf("save_codec decode: %.0f ns/op\n", decodeNs);
  std::printf("save_codec encode: %.0f ns/op\n", encodeNs);
  std::printf("save_codec Save()+Load() on disk: %.0f ns/op\n", diskNs);
  std::printf("save_codec decode+encode: %.0f ns\n", pairNs);
  return 0;
}
