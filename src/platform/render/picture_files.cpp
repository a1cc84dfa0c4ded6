#include "platform/render/picture_files.h"

#include "platform/core/data_root.h"
#include "platform/core/log.h"
#include "platform/render/texture_gen.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>
#include <vector>

// stb_image decodes the PNGs; its functions stay private to this file.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO_WARNINGS
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace fs = std::filesystem;

namespace tt::pictures {

namespace {

// Larger than any picture the game draws: a bigger one is not one of ours.
constexpr int kMaxSide = 4096;

// Says once per folder and run that its pictures are drawn instead (the GL tests run from a
// folder with none; a player's game lacks them only when the build step did not run).
bool folderThere(const std::string& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  tt::log::warnOnce("tintoss: pictures: %s: no such folder (made by the build's `pictures` step); drawing them instead\n",
                    folder.c_str());
  return false;
}

// The picture in `path`, or the one `draw` makes when the file will not do (said on stderr).
template <class Draw>
Bitmap readOrDraw(const std::string& folder, const std::string& path, Draw draw) {
  if (folderThere(folder)) {
    std::string error;
    if (std::optional<Bitmap> b = readPng(path, &error)) return std::move(*b);
    tt::log::warn("tintoss: picture %s; drawing it instead\n", error.c_str());
  }
  return draw();
}

}  // namespace

std::string picturesFolder() {
  std::string root = dataRoot();
  if (!root.empty() && root.back() == '/') root.pop_back();  // the browser's "/"
  return root + "/assets/pictures";
}

std::string texturePath(const std::string& folder, std::string_view name) {
  return folder + "/textures/" + std::string(name) + ".png";
}
std::string spritePath(const std::string& folder, std::string_view name) {
  return folder + "/sprites/" + std::string(name) + ".png";
}

std::optional<Bitmap> readPng(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<Bitmap> {
    if (error) *error = path + ": " + why;
    return std::nullopt;
  };
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(std::string("cannot open (") + std::strerror(errno) + ")");
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
  if (bytes.empty()) return fail("empty file");
  int w = 0, h = 0, channels = 0;
  // The size first, so a damaged header never makes it allocate a huge picture.
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels))
    return fail(std::string("not a PNG picture (") + (stbi_failure_reason() ? stbi_failure_reason() : "unreadable") + ")");
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
    return fail(std::to_string(w) + " x " + std::to_string(h) + " pixels is no size for a picture of the game");
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4), stbi_image_free);
  if (!pixels) return fail(std::string("damaged PNG (") + (stbi_failure_reason() ? stbi_failure_reason() : "unreadable") + ")");
  // PNG rows go top first; ours bottom first.
  Bitmap b(w, h);
  const size_t stride = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y) std::memcpy(b.at(0, y), pixels.get() + static_cast<size_t>(h - 1 - y) * stride, stride);
  return b;
}

Bitmap texture(std::string_view name, const std::string& folder) {
  return readOrDraw(folder, texturePath(folder, name), [&] { return makeTexture(name); });
}

SpriteAtlas spriteAtlas(const std::string& folder) {
  std::vector<std::pair<std::string, Bitmap>> sprites;
  for (const std::string& name : spriteNames())
    sprites.emplace_back(name, readOrDraw(folder, spritePath(folder, name), [&] { return drawSprite(name); }));
  if (std::optional<SpriteAtlas> atlas = packSpriteAtlas(sprites)) return std::move(*atlas);
  // Files of other sizes than the drawn ones, too large together for the atlas.
  tt::log::warn("tintoss: pictures: %s/sprites: the sprites there do not fit the atlas; drawing them instead\n",
               folder.c_str());
  return buildSpriteAtlas();
}

bool writeAll(const std::string& folder, std::string* error) {
  std::vector<std::string> written;
  auto put = [&](const Bitmap& b, const std::string& path) {
    if (!writePng(b, path, error)) return false;
    written.push_back(fs::path(path).lexically_relative(folder).generic_string());
    return true;
  };
  std::error_code ec;
  const std::string index = folder + "/index.txt";
  fs::remove(index, ec);  // written last: there only when every picture is
  for (const char* sub : {"textures", "sprites"}) {
    fs::remove_all(fs::path(folder) / sub, ec);
    if (!fs::create_directories(fs::path(folder) / sub, ec) && ec) {
      if (error) *error = folder + "/" + sub + ": cannot make the folder (" + ec.message() + ")";
      return false;
    }
  }
  for (const TextureInfo& t : textureCatalog())
    if (!put(makeTexture(t.name), texturePath(folder, t.name))) return false;
  for (const std::string& name : spriteNames())
    if (!put(drawSprite(name), spritePath(folder, name))) return false;
  std::ofstream out(index, std::ios::trunc);
  for (const std::string& f : written) out << f << '\n';
  if (!out.flush()) {
    if (error) *error = index + ": cannot write the list of pictures";
    return false;
  }
  return true;
}

}  // namespace tt::pictures
