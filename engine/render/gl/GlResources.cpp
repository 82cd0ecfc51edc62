// GPU copies of meshes and textures.
#include "engine/render/gl/GlResources.h"

#include <cstring>

namespace engine::gl {

namespace {
// Copies meshes and textures into GL objects when they are first asked for, and again when their
// version differs from the copy's. Mesh records the whole attribute layout in a vertex array once;
// after that Upload only refills the buffers. Mesh and Texture stamp each copy with the caller's
// frame number and Collect frees copies by that stamp, so all three must be given the same
// counter. The calls that touch GL, the destructor included, need the context current.
constexpr int kVertexFloats = 12;  // position 3, normal 3, colour 4, uv 2
}

constexpr std::size_t kInstanceStride = 20 * sizeof(float);  // model matrix 16, tint 4

// A matrix attribute takes one slot per column, so slots 4-7 start 0, 16, 32 and 48 bytes after
// the offset and the tint in slot 8 at 64. GL records the buffer bound to GL_ARRAY_BUFFER at each
// call, so the instance buffer must be bound first.
void PointInstanceAttributes(std::size_t offset) {
  for (GLuint i = 0; i < 5; ++i) {
    glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                          reinterpret_cast<const void*>(offset + i * 4 * sizeof(float)));
  }
}

GlResources::~GlResources() {
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertices);
    glDeleteBuffers(1, &m.indices);
  }
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
}

// The reference stays good while other meshes are added, as unordered_map does not move its
// elements, but not once Collect erases the entry.
GpuMesh& GlResources::Mesh(const engine::Mesh& mesh, std::uint64_t frame) {
  auto [it, made] = meshes_.try_emplace(mesh.Id());
  GpuMesh& gpu = it->second;
  if (made) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vertices);
    glGenBuffers(1, &gpu.indices);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    const GLsizei stride = kVertexFloats * sizeof(float);
    const int sizes[4] = {3, 3, 4, 2};
    std::size_t offset = 0;
    for (GLuint a = 0; a < 4; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
      offset += static_cast<std::size_t>(sizes[a]) * sizeof(float);
    }
    // Attributes 0-3 keep the mesh's own buffer; only those pointed after this bind read the
    // shared instance buffer.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (GLuint a = 4; a < 9; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    PointInstanceAttributes(0);
    // The vertex array remembers its element buffer, which is why Upload can fill the indices
    // after binding only the array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBindVertexArray(0);
  }
  if (gpu.version != mesh.Version()) Upload(gpu, mesh);
  gpu.lastUsed = frame;
  return gpu;
}

void GlResources::Upload(GpuMesh& gpu, const engine::Mesh& mesh) {
  const std::size_t n = mesh.positions.size();
  scratch_.resize(n * kVertexFloats);
  for (std::size_t i = 0; i < n; ++i) {
    float* v = &scratch_[i * kVertexFloats];
    const Vec3 p = mesh.positions[i];
    // Normals, colours and uvs may be shorter than the positions: the missing ones become straight
    // up, white and zero.
    const Vec3 nn = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
    const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
    const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0);
    const float values[kVertexFloats] = {p.x, p.y, p.z, nn.x, nn.y, nn.z, c.r, c.g, c.b, c.a, uv.x, uv.y};
    std::memcpy(v, values, sizeof values);
  }
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
               GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  gpu.version = mesh.Version();
}

GLuint GlResources::Texture(const engine::Texture& texture, std::uint64_t frame) {
  auto [it, made] = textures_.try_emplace(texture.Id());
  GpuTexture& gpu = it->second;
  if (made) glGenTextures(1, &gpu.id);
  if (gpu.version != texture.Version()) {
    // Texture rows start at the top; GL's at the bottom (v = 0).
    const auto w = static_cast<std::size_t>(texture.Width()), h = static_cast<std::size_t>(texture.Height());
    pixels_.resize(w * h * 4);
    for (std::size_t y = 0; y < h; ++y) {
      std::memcpy(&pixels_[(h - 1 - y) * w * 4], &texture.Pixels()[y * w * 4], w * 4);
    }
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels_.data());
    // No mipmaps are made, and GL's default minifying filter needs them: without this the texture
    // would be incomplete.
    const GLint filter = texture.filterLinear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gpu.version = texture.Version();
  }
  gpu.lastUsed = frame;
  return gpu.id;
}

// With `frames` at 120, a copy last used in frame 100 survives frame 220 and goes in 221. The
// subtraction is unsigned, so a `frame` below a stamp would wrap round and free the copy.
void GlResources::Collect(std::uint64_t frame, std::uint64_t frames) {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (frame - it->second.lastUsed > frames) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vertices);
      glDeleteBuffers(1, &it->second.indices);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame - it->second.lastUsed > frames) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine::gl
