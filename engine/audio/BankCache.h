#pragma once
// A sound bank's definition kept on disk between runs, so that a bank made by
// code (synthesised sounds) is built once per program and read back after.
//
// The definition is made by code, so what it holds can only be known by
// running that code; the one key that cannot go stale is the program itself.
// A file is therefore keyed by the program's build identity as well as the
// bank's name, and another build's file of the same bank is replaced. What is
// read back is the definition to the last bit, or nothing: a file that is
// short, corrupt or of another build is ignored and the bank is built again.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/SoundBankDefinition.h"

namespace engine {

class BankCache {
 public:
  // `programId` names the build that made the definitions (ProgramBuildId()); with
  // an empty one or an empty `dir` nothing is kept.
  BankCache(std::filesystem::path dir, std::string programId);

  std::optional<SoundBankDefinition> Read(std::string_view bankName) const;
  // Written whole to a temporary file and renamed into place; false (and a log line) on failure.
  bool Write(std::string_view bankName, const SoundBankDefinition& def) const;
  std::filesystem::path FileOf(std::string_view bankName) const;

 private:
  bool Keeps(std::string_view bankName) const;

  std::filesystem::path dir_;
  std::string programId_;
};

// The running program's build identity (the linker's build id, as hex), or empty
// when it has none: then nothing is cached.
const std::string& ProgramBuildId();

}  // namespace engine
