// TEXTO's files on the disk, found as a user of the DOS the batch files are
// written for means them:
// - "C:\TEXTOS\LEIAME.TXT" (c: in either case) lies inside the folder that
//   stands for drive C (util/unidadec.h);
// - a name on another drive ("A:\LEIAME.TXT") is no file here;
// - an absolute name of this system ("/home/ana/x.txt") is itself;
// - any other name is relative to the program's folder, where the old
//   workbench's dialogs left the working folder.
// Both '\' and '/' separate folders, and a part that does not exist as
// written is matched without regard to case, as DOS matches names.
// A file is read as a program document is (util/formato.h): one written in a
// Linux editor (UTF-8, lines ended by LF alone) gives the same lines as its
// Windows-1252 CR LF copy, instead of one line with the LFs inside it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "translator/leitor.h"

namespace lumivara {

class LeitorDeDisco : public Leitor {
 public:
  explicit LeitorDeDisco(std::filesystem::path pastadoprograma = ".");

  // The folder relative names start from.
  void definirpasta(std::filesystem::path pastadoprograma);
  const std::filesystem::path& pasta() const noexcept { return pasta_; }

  // The path nome stands for, or an empty path when it names nothing here.
  std::filesystem::path caminho(std::string_view nome) const;

  bool existe(std::string_view nome) override;
  void lerlinhas(std::string_view nome, const std::function<void(std::string_view)>& acao) override;

 private:
  std::filesystem::path pasta_;
  // The last name looked up and its path: TEXTO asks existe, then lerlinhas,
  // for the same name, and resolving one may read whole folders.
  std::string ultimonome_;
  std::filesystem::path ultimocaminho_;
};

}  // namespace lumivara
