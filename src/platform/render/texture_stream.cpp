#include "platform/render/texture_stream.h"

#include "platform/render/picture_files.h"

#include <algorithm>

namespace tt {

namespace {

// A texture's picture and its smaller copies, read from its file (or drawn) on a thread of its own.
std::future<MipChain> readTexture(const std::string& name) {
  return std::async(kPictureLaunch, [name] { return mipChain(pictures::texture(name), false); });
}

// The next mipmap level: each texel the mean of the 2x2 below it (edge texels of an odd size
// repeat). Done here rather than by glGenerateMipmap, which on a software renderer compiles a
// blit program for each format on first use: most of a start's texture time.
std::vector<uint8_t> halve(const std::vector<uint8_t>& src, int w, int h, int channels, int& nw, int& nh) {
  nw = std::max(w / 2, 1);
  nh = std::max(h / 2, 1);
  std::vector<uint8_t> dst(static_cast<size_t>(nw) * nh * channels);
  if (w % 2 == 0 && h % 2 == 0) {
    // Even sizes (every picture the game draws): whole 2x2 blocks, byte by byte.
    const size_t row = static_cast<size_t>(w) * channels, out = static_cast<size_t>(nw) * channels;
    for (int y = 0; y < nh; ++y) {
      const uint8_t* a = &src[2 * y * row];
      const uint8_t* b = a + row;
      uint8_t* d = &dst[y * out];
      for (size_t i = 0; i < out; ++i) {
        const size_t x = (i / channels) * 2 * channels + i % channels;
        d[i] = static_cast<uint8_t>((a[x] + a[x + channels] + b[x] + b[x + channels] + 2) >> 2);
      }
    }
    return dst;
  }
  for (int y = 0; y < nh; ++y) {
    const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
    for (int x = 0; x < nw; ++x) {
      const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
      for (int c = 0; c < channels; ++c) {
        auto at = [&](int xx, int yy) { return static_cast<int>(src[(static_cast<size_t>(yy) * w + xx) * channels + c]); };
        dst[(static_cast<size_t>(y) * nw + x) * channels + c] =
            static_cast<uint8_t>((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
      }
    }
  }
  return dst;
}

}  // namespace

MipChain mipChain(Bitmap img, bool singleChannel, int maxLevel) {
  MipChain c;
  c.width = img.width;
  c.height = img.height;
  c.channels = singleChannel ? 1 : 4;
  if (singleChannel) {
    std::vector<uint8_t> level(static_cast<size_t>(img.width) * img.height);
    for (size_t i = 0; i < level.size(); ++i) level[i] = img.pixels[i * 4];
    img = Bitmap();
    c.levels.push_back(std::move(level));
  } else {
    // The picture's own pixels are the first level: no copy of it is held while the rest are made.
    c.levels.push_back(std::move(img.pixels));
  }
  int w = c.width, h = c.height;
  while ((w > 1 || h > 1) && static_cast<int>(c.levels.size()) <= maxLevel) {
    int nw = 0, nh = 0;
    std::vector<uint8_t> next = halve(c.levels.back(), w, h, c.channels, nw, nh);
    w = nw;
    h = nh;
    c.levels.push_back(std::move(next));
  }
  return c;
}

void TextureStream::init(GlWorker* worker, int anisotropy) {
  worker_ = worker;
  anisotropy_ = 1;
  if (anisotropy > 1 && (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                         epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))) {
    GLfloat maxAniso = 1;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAniso);
    anisotropy_ = std::min(static_cast<float>(anisotropy), static_cast<float>(maxAniso));
  }
}

void TextureStream::release() {
  for (auto& [name, coming] : texturesComing_)
    if (coming.uploaded.valid() && coming.uploaded.get()) glDeleteTextures(1, coming.id.get());
  texturesComing_.clear();
  for (auto& [name, id] : textures_) glDeleteTextures(1, &id);
  textures_.clear();
  if (atlasesMade_.valid()) atlasesMade_.get();
  spriteMips_.reset();
  fontMips_.reset();
  if (spriteTex_) glDeleteTextures(1, &spriteTex_);
  if (fontTex_) glDeleteTextures(1, &fontTex_);
  spriteTex_ = fontTex_ = 0;
  worker_ = nullptr;
}

GLuint TextureStream::upload(const MipChain& c, bool repeat) const {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLenum internal = c.channels == 1 ? GL_R8 : GL_RGBA8, format = c.channels == 1 ? GL_RED : GL_RGBA;
  int w = c.width, h = c.height;
  for (size_t level = 0; level < c.levels.size(); ++level) {
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLint>(internal), w, h, 0, format, GL_UNSIGNED_BYTE,
                 c.levels[level].data());
    w = std::max(w / 2, 1);
    h = std::max(h / 2, 1);
  }
  const bool mipmaps = c.levels.size() > 1;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(c.levels.size()) - 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  if (anisotropy_ > 1 && repeat) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy_);
  return id;
}

void TextureStream::prepare(const SceneDesc& scene) {
  // On the worker, one after another, each picture read while the one before is uploaded and
  // gone once its own upload is done: with all of a level's pictures read at once as well as
  // their textures made, the first frame would hold both.
  struct Reading {
    std::string name;
    bool repeat = false;
    std::future<MipChain> picture;
    std::shared_ptr<GLuint> id;
  };
  std::shared_ptr<std::vector<Reading>> readings;
  for (const DrawItem& it : scene.items) {
    if (!it.texture || textures_.count(it.texture->name) || texturesComing_.count(it.texture->name)) continue;
    const std::string name = it.texture->name;
    Coming c;
    if (worker_) {
      c.id = std::make_shared<GLuint>(0);
      if (!readings) readings = std::make_shared<std::vector<Reading>>();
      readings->push_back({name, it.texture->repeat, {}, c.id});
    } else {
      c.picture = readTexture(name);
    }
    texturesComing_.emplace(name, std::move(c));
  }
  // Queued once the list is whole: the worker reads it from the first job on.
  for (size_t i = 0; readings && i < readings->size(); ++i) {
    texturesComing_[(*readings)[i].name].uploaded = worker_->run([this, readings, i] {
      Reading& r = (*readings)[i];
      if (!r.picture.valid()) r.picture = readTexture(r.name);
      if (i + 1 < readings->size()) (*readings)[i + 1].picture = readTexture((*readings)[i + 1].name);
      *r.id = upload(r.picture.get(), r.repeat);
    });
  }
}

GLuint TextureStream::texture(const TextureInfo& info) {
  auto it = textures_.find(info.name);
  if (it != textures_.end()) return it->second;
  // Drawn on first use: a level that uses three textures pays for three. They are made on
  // other threads from the start of the frame that first shows them (prepare), and uploaded
  // on the worker while the frame is drawn.
  auto coming = texturesComing_.find(info.name);
  GLuint id = 0;
  if (coming == texturesComing_.end()) {
    id = upload(readTexture(info.name).get(), info.repeat);
  } else {
    Coming& c = coming->second;
    if (c.uploaded.valid() && c.uploaded.get())
      id = *c.id;
    else
      id = upload((c.picture.valid() ? std::move(c.picture) : readTexture(info.name)).get(), info.repeat);
    texturesComing_.erase(coming);
  }
  textures_.emplace(info.name, id);
  return id;
}

void TextureStream::startAtlases(MipChain sprites, MipChain font) {
  if (!worker_) {
    spriteTex_ = upload(sprites, false);
    fontTex_ = upload(font, false);
    return;
  }
  // On the worker after the first frame's targets, before the first frame's textures are asked for.
  spriteMips_ = std::make_shared<MipChain>(std::move(sprites));
  fontMips_ = std::make_shared<MipChain>(std::move(font));
  atlasesMade_ = worker_->run([this, sprites = spriteMips_, font = fontMips_] {
    spriteTex_ = upload(*sprites, false);
    fontTex_ = upload(*font, false);
    // Only their textures are needed from here on.
    *sprites = MipChain();
    *font = MipChain();
  });
}

void TextureStream::bindAtlases() {
  if (atlasesMade_.valid()) {
    if (!atlasesMade_.get()) {
      spriteTex_ = upload(*spriteMips_, false);
      fontTex_ = upload(*fontMips_, false);
    }
    spriteMips_.reset();
    fontMips_.reset();
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, fontTex_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, spriteTex_);
}

}  // namespace tt
