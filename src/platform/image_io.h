#pragma once
// PNG reading and writing of straight (not premultiplied) RGBA8 pixel data, top row first.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes
};

// Decodes a PNG (or any format SDL_image reads) held in memory. Returns false on bad data.
bool DecodeImage(const uint8_t* data, size_t size, Image& out);
bool LoadImageFile(const std::string& path, Image& out);
bool SavePng(const std::string& path, int width, int height, const uint8_t* rgba);

}  // namespace platform
