// The one translation unit that compiles the glTF library. It reads from memory only: no
// file access of its own (a model cannot pull in other files by uri) and no image decoding
// (models carry none; embedded images are kept undecoded and unused).
#define TINYGLTF_IMPLEMENTATION
#include <fstream>  // the library writes files with streams it does not include under its no-files switch
#include "platform/render/gltf_reader.h"

namespace engine::gltf {

namespace {
bool KeepImageUndecoded(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
                        void*) {
  return true;
}
}  // namespace

bool ReadGlb(const std::vector<unsigned char>& bytes, tinygltf::Model& model, std::string& error) {
  tinygltf::TinyGLTF reader;
  reader.SetImageLoader(&KeepImageUndecoded, nullptr);
  std::string err, warn;
  bool ok = false;
  try {
    ok = reader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), static_cast<unsigned int>(bytes.size()), "");
  } catch (const std::exception& e) {
    err = e.what();
  }
  if (!ok) error = err.empty() ? "not a glTF binary file" : err;
  while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
  return ok;
}

}  // namespace engine::gltf
