/*
 * Runs one command to its end and measures the wall time from just before the spawn until it has
 * been reaped, so process creation and exit are included. A result is returned only for status 0;
 * other outcomes throw.
 */
#include "processo.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string_view>

extern char** environ;

namespace lumivara::bench {

Execucao executar(const std::vector<std::string>& argumentos, const std::string& entrada,
                  const std::string& saida, const std::vector<std::string>& ambiente) {
  std::vector<char*> argv;
  for (const auto& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  // The variables given replace those of the same name in our environment.
  auto dada = [&](const char* e) {
    const std::string_view v(e);
    const std::string_view nome = v.substr(0, v.find('='));
    // The '=' must follow the whole name: a given TZ=UTC drops an inherited TZ=... but keeps
    // TZDIR=...
    for (const auto& a : ambiente)
      if (a.size() > nome.size() && a.compare(0, nome.size(), nome) == 0 && a[nome.size()] == '=')
        return true;
    return false;
  };
  std::vector<char*> envp;
  for (char** e = environ; *e; ++e)
    if (!dada(*e)) envp.push_back(*e);
  for (const auto& e : ambiente) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  // Standard input never comes from the terminal, and standard error stays the one inherited from
  // this process.
  posix_spawn_file_actions_addopen(&acoes, 0, entrada.empty() ? "/dev/null" : entrada.c_str(),
                                   O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&acoes, 1, saida.empty() ? "/dev/null" : saida.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);

  const auto inicio = std::chrono::steady_clock::now();
  pid_t pid;
  // The error is the return value, not errno. PATH is searched, so plain names such as sed work.
  const int erro = posix_spawnp(&pid, argv[0], &acoes, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&acoes);
  if (erro != 0) throw std::runtime_error(argumentos[0] + ": " + std::strerror(erro));

  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid: " + std::string(std::strerror(errno)));
  }
  Execucao r;
  r.segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  // A command killed by a signal gets 128 plus its number, as in a shell: SIGKILL, 9, gives 137.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // A command that fails early would otherwise leave a short time that could pass for the best
  // repetition.
  if (r.status != 0) {
    throw std::runtime_error(argumentos[0] + " terminou com " + std::to_string(r.status));
  }
  return r;
}

}  // namespace lumivara::bench
