// Where TEXTO finds the text files it lists into the batch file at build
// time. The translator asks a Leitor by the name the program wrote (its bytes,
// Windows-1252); what the name means (which folder, which drive) is the front
// end's decision, as the file system is. A build without a Leitor finds no
// file, and every TEXTO line then passes to DOS as it stands.
#pragma once

#include <functional>
#include <string_view>

namespace lumivara {

class Leitor {
 public:
  virtual ~Leitor() = default;
  // Whether nome stands for a text file that can be listed. Something that
  // is no regular file (a folder, a FIFO, a device) is none.
  virtual bool existe(std::string_view nome) = 0;
  // Calls acao for each line of the file nome, by the rules of lerlinhas;
  // a failure throws the ErroES that reading it met.
  virtual void lerlinhas(std::string_view nome,
                         const std::function<void(std::string_view)>& acao) = 0;
};

}  // namespace lumivara
