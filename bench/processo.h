// Runs a command as a whole process, as a user would, and reports its wall
// time (its peak memory comes from bench_pico, see pico.cpp). Standard input comes from a file or
// /dev/null and standard output goes to a file, so `cmd < in > out` needs no shell.
#pragma once

#include <string>
#include <vector>

namespace lumivara::bench {

struct Execucao {
  double segundos = 0;  // wall time from spawn to exit
  int status = 0;       // exit status (0 = success)
};

// ambiente holds NAME=value pairs that replace or add to our environment.
// Throws std::runtime_error when the command cannot be started or fails.
Execucao executar(const std::vector<std::string>& argumentos, const std::string& entrada,
                  const std::string& saida, const std::vector<std::string>& ambiente = {});

}  // namespace lumivara::bench
