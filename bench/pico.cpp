// bench_pico RESULTADO COMANDO [ARGUMENTOS...]: runs the command and writes its
// peak resident set, in KiB, to the file RESULTADO; exits with the command's
// status. Linux counts the memory a process had before exec in its peak, and
// a child started straight from the benchmark program (large: it holds the
// inputs) would report that program's memory as its own. Started from this
// small process, the command's peak is its own.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "uso: %s RESULTADO COMANDO [ARGUMENTOS...]\n", argv[0]);
    return 2;
  }
  const pid_t pid = fork();
  if (pid < 0) return 127;
  if (pid == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  rusage uso{};
  while (wait4(pid, &status, 0, &uso) < 0) {
    if (errno != EINTR) return 127;
  }
  std::FILE* resultado = std::fopen(argv[1], "w");
  if (resultado == nullptr || std::fprintf(resultado, "%ld\n", uso.ru_maxrss) < 0 ||
      std::fclose(resultado) != 0)
    return 127;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
