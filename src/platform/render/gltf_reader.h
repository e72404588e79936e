#pragma once
// The glTF library behind the model loader, kept to one file (its implementation is large).
#include <string>
#include <vector>

// Every file that includes the library sees the same switches, so its classes agree.
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_FS
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

namespace engine::gltf {

// Parses a .glb held in memory; false with the library's reason when it is not one.
bool ReadGlb(const std::vector<unsigned char>& bytes, tinygltf::Model& model, std::string& error);

}  // namespace engine::gltf
