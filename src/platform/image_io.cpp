/*
 * Converts between encoded images and tightly packed RGBA8 pixels by way of SDL surfaces. Loading
 * a file reads it whole and decodes it from memory, and both loading paths end in one helper that
 * normalises the pixel format. Failures are reported as false.
 */
#include "platform/image_io.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>

#include "platform/content_manager.h"

namespace platform {

namespace {

// Takes ownership of loaded and frees it on every return after the null check. out is left
// untouched unless the conversion succeeds.
bool CopyToImage(SDL_Surface* loaded, Image& out) {
  if (!loaded) return false;
  // ABGR8888 names a packed 32-bit value; on a little-endian machine its bytes lie in memory as R,
  // G, B, A.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return false;
  out.width = rgba->w;
  out.height = rgba->h;
  out.rgba.resize(size_t(out.width) * out.height * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < out.height; ++y) {
    // Copied row by row because the surface's pitch may exceed width * 4, while out.rgba has no
    // padding.
    std::memcpy(out.rgba.data() + size_t(y) * out.width * 4,
                static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch, size_t(out.width) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

}  // namespace

bool DecodeImage(const uint8_t* data, size_t size, Image& out) {
  SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
  if (!rw) return false;
  // The 1 makes SDL_image close rw, even when decoding fails. A null result is turned into false
  // by CopyToImage.
  return CopyToImage(IMG_Load_RW(rw, 1), out);
}

bool LoadImageFile(const std::string& path, Image& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::vector<uint8_t> bytes = ReadAll(in);
  return DecodeImage(bytes.data(), bytes.size(), out);
}

bool SavePng(const std::string& path, int width, int height, const uint8_t* rgba) {
  // The surface borrows the caller's pixels without copying, so rgba must hold width * height * 4
  // bytes until the save is done. Freeing the surface leaves them alone.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!surface) return false;
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace platform
