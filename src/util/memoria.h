// Buffers of whole files and listings, tens of MB for a large program. Left
// to itself, the kernel maps such a buffer a 4 KiB page at a time as it is
// first written, one fault each; on a virtual machine a fault costs
// microseconds, and the faults alone took longer than the rest of a build.
// Mapping the whole room at once is no better: the kernel must clear every
// page it maps, and a listing's room is reserved generously.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace lumivara {

// Asks the kernel to back [inicio, inicio + bytes) with huge pages, each
// mapped by one fault when it is first written. Only the whole huge pages
// inside can be; the small pages before the first of them, where a buffer is
// filled first, are mapped now in one call. Untouched room costs nothing.
// Only advice: where the kernel declines, the buffer works as before. Small
// buffers are left alone, as the calls would cost more than their faults.
inline void prepararmemoria(void* inicio, std::size_t bytes) noexcept {
  constexpr std::uintptr_t pagina = 4096;
  constexpr std::uintptr_t paginagrande = std::uintptr_t{2} << 20;
  constexpr std::size_t minimo = std::size_t{4} << 20;
  if (bytes < minimo) return;
  const auto a = (reinterpret_cast<std::uintptr_t>(inicio) + pagina - 1) & ~(pagina - 1);
  const auto b = (reinterpret_cast<std::uintptr_t>(inicio) + bytes) & ~(pagina - 1);
  const auto grande = (a + paginagrande - 1) & ~(paginagrande - 1);
  if (b <= grande) return;
#ifdef MADV_HUGEPAGE
  ::madvise(reinterpret_cast<void*>(grande), b - grande, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
  if (grande > a) ::madvise(reinterpret_cast<void*>(a), grande - a, MADV_POPULATE_WRITE);
#endif
}

}  // namespace lumivara
