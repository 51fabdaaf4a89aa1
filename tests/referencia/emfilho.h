// A test's body run in a child process that SIGALRM ends, so that a read or a
// build that blocks fails its test instead of hanging the whole run.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <functional>

namespace lumivara {

// Runs corpo in a child that SIGALRM ends after `segundos`. Returns the
// child's exit code (corpo's result, 99 when it threw), or 128 and the
// signal: 142 means it blocked.
inline int emfilho(const std::function<int()>& corpo, unsigned segundos) {
  std::fflush(nullptr);
  const pid_t filho = fork();
  if (filho < 0) return -1;
  if (filho == 0) {
    alarm(segundos);
    int codigo = 99;
    try {
      codigo = corpo();
    } catch (const std::exception& erro) {
      std::fprintf(stderr, "exceção no filho: %s\n", erro.what());
    }
    std::fflush(nullptr);
    _exit(codigo);
  }
  int estado = 0;
  waitpid(filho, &estado, 0);
  if (WIFSIGNALED(estado)) return 128 + WTERMSIG(estado);
  return WEXITSTATUS(estado);
}

}  // namespace lumivara
