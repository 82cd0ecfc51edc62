#pragma once
// GPU copies of meshes and textures, keyed by their unique ids and refreshed
// when their version moves on (internal). Copies unused for a while are freed.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/Gl.h"

namespace engine::gl {

struct GpuMesh {
  GLuint vao = 0;
  GLuint vertices = 0;
  GLuint indices = 0;
  std::uint32_t version = 0;
  std::uint64_t lastUsed = 0;
};

struct GpuTexture {
  GLuint id = 0;
  std::uint32_t version = 0;
  std::uint64_t lastUsed = 0;
};

class GlResources {
 public:
  explicit GlResources(GLuint instanceBuffer) : instanceBuffer_(instanceBuffer) {}
  ~GlResources();
  GlResources(const GlResources&) = delete;
  GlResources& operator=(const GlResources&) = delete;

  // The mesh's vertex array (attributes 0-3 from the mesh, 4-8 per instance), current.
  GpuMesh& Mesh(const engine::Mesh& mesh, std::uint64_t frame);
  GLuint Texture(const engine::Texture& texture, std::uint64_t frame);
  // Frees copies not used in the last `frames` frames.
  void Collect(std::uint64_t frame, std::uint64_t frames = 120);

 private:
  void Upload(GpuMesh& gpu, const engine::Mesh& mesh);
  GLuint instanceBuffer_;
  std::unordered_map<std::uint64_t, GpuMesh> meshes_;
  std::unordered_map<std::uint64_t, GpuTexture> textures_;
  std::vector<float> scratch_;
  std::vector<std::uint8_t> pixels_;
};

// Points the per-instance attributes 4-7 (a model matrix) and 8 (a tint) of
// the bound vertex array at `offset` bytes into the instance buffer.
void PointInstanceAttributes(std::size_t offset);

}  // namespace engine::gl
