// Buffers of whole files and listings, tens of MB for a large program. Left
// to itself, the kernel maps such a buffer a 4 KiB page at a time as it is
// first written, one fault each; on a virtual machine a fault costs
// microseconds, and the faults alone took longer than the rest of a build.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace lumivara {

// Asks the kernel to back the whole pages inside [inicio, inicio + bytes)
// with huge pages where it can and to map them now, in one call. Only advice:
// where the kernel declines, the buffer works as before. Small buffers are
// left alone, as the call would cost more than their few faults.
inline void prepararmemoria(void* inicio, std::size_t bytes) noexcept {
  constexpr std::uintptr_t pagina = 4096;
  constexpr std::size_t minimo = std::size_t{4} << 20;
  if (bytes < minimo) return;
  const auto a = (reinterpret_cast<std::uintptr_t>(inicio) + pagina - 1) & ~(pagina - 1);
  const auto b = (reinterpret_cast<std::uintptr_t>(inicio) + bytes) & ~(pagina - 1);
  if (b <= a) return;
  void* p = reinterpret_cast<void*>(a);
#ifdef MADV_HUGEPAGE
  ::madvise(p, b - a, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
  ::madvise(p, b - a, MADV_POPULATE_WRITE);
#endif
}

}  // namespace lumivara
