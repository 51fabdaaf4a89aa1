/*
 * Keeps track of a process started outside the workbench and brings its window to the front on
 * X11. ProcessoDeFora pairs the process id with a pidfd that it alone owns; closing that handle
 * does not end the process. trazerparafrente looks through the top-level windows of each screen
 * for one with the wanted class or process id, raises it and asks the window manager to activate
 * it. It returns false when Qt is not running on X11 or no window matches.
 */
#include "workbench/janeladefora.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <QGuiApplication>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace lumivara {

ProcessoDeFora::ProcessoDeFora(qint64 id) : id_(id) {
#ifdef SYS_pidfd_open
  // The pidfd stays tied to this process even if the system later gives the same id to another. If
  // the call fails it returns -1, and vivo falls back to the id.
  if (id_ > 0) pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(id_), 0));
#endif
}

// The source is left with id 0 and handle -1, so its destructor closes nothing and the handle has
// one owner.
ProcessoDeFora::ProcessoDeFora(ProcessoDeFora&& outro) noexcept
    : id_(std::exchange(outro.id_, 0)), pidfd_(std::exchange(outro.pidfd_, -1)) {}

ProcessoDeFora& ProcessoDeFora::operator=(ProcessoDeFora&& outro) noexcept {
  // Without this test, assigning an object to itself would close the handle it goes on holding.
  if (this != &outro) {
    if (pidfd_ >= 0) ::close(pidfd_);
    id_ = std::exchange(outro.id_, 0);
    pidfd_ = std::exchange(outro.pidfd_, -1);
  }
  return *this;
}

ProcessoDeFora::~ProcessoDeFora() {
  if (pidfd_ >= 0) ::close(pidfd_);
}

bool ProcessoDeFora::vivo() const {
  // Needed before the kill below as well: an id of 0 there means the caller's own process group
  // and would look alive.
  if (id_ <= 0) return false;
  if (pidfd_ >= 0) {
    // A pidfd becomes readable when its process ends.
    pollfd p{pidfd_, POLLIN, 0};
    // A timeout of 0 asks without waiting; a result of 0 means nothing to read yet, so the process
    // still runs.
    return ::poll(&p, 1, 0) == 0;
  }
  // A kernel without pidfds: the id alone.
  return ::kill(static_cast<pid_t>(id_), 0) == 0 || errno == EPERM;
}

namespace {

// xcb allocates its replies with malloc and leaves freeing them to the caller.
struct Libertar {
  void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Resposta = std::unique_ptr<T, Libertar>;

// The 1 asks only for an atom that already exists. None means that no client has used the name, so
// for the _NET_ names probably no window manager offers it.
xcb_atom_t atomo(xcb_connection_t* c, const char* nome) {
  const Resposta<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(nome)), nome), nullptr));
  return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Reads at most 1024 units of 4 bytes, which is 1024 entries of a window list.
Resposta<xcb_get_property_reply_t> propriedade(xcb_connection_t* c, xcb_window_t janela,
                                               xcb_atom_t nome, xcb_atom_t tipo) {
  Resposta<xcb_get_property_reply_t> r(
      xcb_get_property_reply(c, xcb_get_property(c, 0, janela, nome, tipo, 0, 1024), nullptr));
  // A property the window does not have still brings a reply, of type none; it becomes null here
  // so that callers have one test to make.
  if (r && r->type == XCB_ATOM_NONE) r.reset();
  return r;
}

// The top-level windows: the window manager's list of them, else the root's
// children (no window manager).
std::vector<xcb_window_t> janelas(xcb_connection_t* c, xcb_window_t raiz, xcb_atom_t lista) {
  std::vector<xcb_window_t> todas;
  // Without a window manager the atom or the property is missing, propriedade gives null and the
  // root's children are used instead.
  if (const auto r = propriedade(c, raiz, lista, XCB_ATOM_WINDOW)) {
    const auto* w = static_cast<const xcb_window_t*>(xcb_get_property_value(r.get()));
    // The length is in bytes: 12 of them hold 3 windows.
    todas.assign(w, w + xcb_get_property_value_length(r.get()) / sizeof(xcb_window_t));
    return todas;
  }
  const Resposta<xcb_query_tree_reply_t> arvore(
      xcb_query_tree_reply(c, xcb_query_tree(c, raiz), nullptr));
  if (arvore) {
    const xcb_window_t* w = xcb_query_tree_children(arvore.get());
    todas.assign(w, w + xcb_query_tree_children_length(arvore.get()));
  }
  return todas;
}

}  // namespace

bool trazerparafrente(const QString& classe, qint64 processo) {
  const auto* x11 =
      qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  // This is Qt's own connection, so it is used but not closed here.
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (c == nullptr) return false;
  const QByteArray instancia = classe.toLocal8Bit();
  const xcb_atom_t lista = atomo(c, "_NET_CLIENT_LIST");
  const xcb_atom_t pid = atomo(c, "_NET_WM_PID");
  const xcb_atom_t ativa = atomo(c, "_NET_ACTIVE_WINDOW");
  for (xcb_screen_iterator_t tela = xcb_setup_roots_iterator(xcb_get_setup(c)); tela.rem;
       xcb_screen_next(&tela)) {
    const xcb_window_t raiz = tela.data->root;
    for (const xcb_window_t janela : janelas(c, raiz, lista)) {
      bool essa = false;
      if (const auto r = propriedade(c, janela, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING)) {
        // "instance\0class\0"
        const char* texto = static_cast<const char*>(xcb_get_property_value(r.get()));
        const auto tamanho = static_cast<std::size_t>(xcb_get_property_value_length(r.get()));
        // strnlen stops at the first zero and never reads past the reply, so "abc\0Abc\0" gives
        // abc. The comparison is exact, case included, and an empty classe matches no window.
        essa = !instancia.isEmpty() &&
               QByteArray(texto, static_cast<qsizetype>(strnlen(texto, tamanho))) == instancia;
      }
      // The process id is the second way, for a window whose class differs. Not every window
      // carries it, and the length test guards the 4-byte read.
      if (!essa && processo > 0 && pid != XCB_ATOM_NONE) {
        if (const auto r = propriedade(c, janela, pid, XCB_ATOM_CARDINAL);
            r && xcb_get_property_value_length(r.get()) >= 4)
          essa = *static_cast<const uint32_t*>(xcb_get_property_value(r.get())) == processo;
      }
      if (!essa) continue;
      // Raised for a session without a window manager; asked of the window
      // manager, as a pager asks it, which also brings it back from the
      // taskbar and gives it the focus.
      xcb_map_window(c, janela);
      const uint32_t acima = XCB_STACK_MODE_ABOVE;
      xcb_configure_window(c, janela, XCB_CONFIG_WINDOW_STACK_MODE, &acima);
      // Without this atom there is nobody to ask, and the map and raise above have to do.
      if (ativa != XCB_ATOM_NONE) {
        xcb_client_message_event_t m{};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = janela;
        m.type = ativa;
        m.data.data32[0] = 2;  // from a pager
        m.data.data32[1] = XCB_CURRENT_TIME;
        // Sent to the root window with these masks, the message reaches the window manager, which
        // listens there, and not the program that owns the window.
        xcb_send_event(c, 0, raiz,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&m));
      }
      // xcb only queues requests, so without the flush they could wait for later traffic. The true
      // that follows means the request was sent, not that the window has come forward.
      xcb_flush(c);
      return true;
    }
  }
  return false;
}

}  // namespace lumivara
