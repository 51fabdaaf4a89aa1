// Another program's window and process, seen from the workbench: the run
// window starts DOSBox outside it and, while that DOSBox runs, brings its
// window forward instead of starting a second one. The process is watched
// by a pidfd, so that a later process given the same id is never taken for
// it; the window is found on the X display the workbench uses, by the
// WM_CLASS the workbench gave it (DOSBox's SDL takes it from
// SDL_VIDEO_X11_WMCLASS, which works through the confinement's process
// namespace, where its _NET_WM_PID is not the id the workbench knows), else by
// _NET_WM_PID.
#pragma once

#include <QString>

namespace lumivara {

// A process started outside the workbench, or none.
class ProcessoDeFora {
 public:
  ProcessoDeFora() = default;
  // id > 0, a process just started; 0 for none.
  explicit ProcessoDeFora(qint64 id);
  ProcessoDeFora(ProcessoDeFora&& outro) noexcept;
  ProcessoDeFora& operator=(ProcessoDeFora&& outro) noexcept;
  ~ProcessoDeFora();

  qint64 id() const noexcept { return id_; }
  // The process has not ended.
  bool vivo() const;

 private:
  qint64 id_ = 0;
  int pidfd_ = -1;
};

// Brings forward and activates the top-level window whose WM_CLASS instance
// is classe, else one whose _NET_WM_PID is processo. False when none is found
// or there is no X display (offscreen, Wayland).
bool trazerparafrente(const QString& classe, qint64 processo);

}  // namespace lumivara
