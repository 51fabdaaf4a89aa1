// The work kept in the browser, so that a closed tab or a crash loses
// nothing: the two texts, their files' names and formats, and the files of
// drive C, in one record of IndexedDB (localStorage holds too little for a
// long program). Saving is asynchronous and never blocks typing.

const BANCO = 'lumivara';
const LOJA = 'trabalho';
const CHAVE = 'atual';

function abrir() {
  return new Promise((resolver, rejeitar) => {
    const pedido = indexedDB.open(BANCO, 1);
    pedido.onupgradeneeded = () => pedido.result.createObjectStore(LOJA);
    pedido.onsuccess = () => resolver(pedido.result);
    pedido.onerror = () => rejeitar(pedido.error);
  });
}

let banco = null;

function transacao(modo, acao) {
  banco ??= abrir();
  return banco.then((b) => new Promise((resolver, rejeitar) => {
    const t = b.transaction(LOJA, modo);
    const pedido = acao(t.objectStore(LOJA));
    t.oncomplete = () => resolver(pedido.result);
    t.onerror = () => rejeitar(t.error);
    t.onabort = () => rejeitar(t.error);
  }));
}

// The work kept last, or undefined.
export function recuperar() {
  return transacao('readonly', (loja) => loja.get(CHAVE));
}

export function guardar(trabalho) {
  return transacao('readwrite', (loja) => loja.put(trabalho, CHAVE));
}

// Which of the page's tabs keeps its work in the record: the one that holds
// the browser's lock on it (Web Locks), which the first tab takes and keeps
// while open. Another tab keeps nothing until it takes the lock over, and the
// tab that loses it is told, so that no tab replaces another's work unseen.
const TRAVA = 'lumivara-trabalho';
// In the tab's sessionStorage, which its reloads keep: it kept the work.
const ERA_DONA = 'lumivara-dona';
// How long a reloaded tab waits for the page it replaces to let the lock go.
const ESPERA_DA_TRAVA = 10000;

function sessao(acao) {
  try {
    return acao(sessionStorage);
  } catch {
    return null;  // no storage for this page: as a tab that never kept the work
  }
}

export class Posse {
  // mudou(dona) when this tab gets or loses the record.
  constructor(mudou) {
    this.dona = null;
    this.mudou = mudou;
  }

  // Takes the record when no other tab has it, or from the one that has it
  // when tomar; resolves once it is known whether this tab has it. A tab
  // reloaded may find its own lock not yet let go of by the page it
  // replaces, however long that takes: one that kept the work waits for it.
  async pedir(tomar = false) {
    if (!navigator.locks) {
      this.trocar(true);
      return;
    }
    const eradona = sessao((s) => s.getItem(ERA_DONA));
    let tem;
    if (tomar) {
      tem = await this.pedirumavez({steal: true});
    } else {
      tem = await this.pedirumavez({ifAvailable: true});
      if (!tem && eradona) tem = await this.pedirumavez({signal: AbortSignal.timeout(ESPERA_DA_TRAVA)});
    }
    // Not when the lock is this tab's through another request (Tomar o
    // trabalho while a reloaded tab waits).
    if (!tem && !this.dona) this.trocar(false);
  }

  // Whether the lock was had: true once held, false when it is not to be had.
  pedirumavez(opcoes) {
    let tida = false;
    return new Promise((sabido) => {
      navigator.locks.request(TRAVA, opcoes, (trava) => {
        tida = trava !== null;
        if (tida) this.trocar(true);
        sabido(tida);
        // Held until the tab closes or another takes it.
        return trava && new Promise(() => {});
      }).catch(() => {
        // Taken by another tab; or a wait that ended unanswered, which pedir
        // reports.
        if (tida) this.trocar(false);
        sabido(false);
      });
    });
  }

  trocar(dona) {
    if (dona === this.dona) return;
    this.dona = dona;
    sessao((s) => (dona ? s.setItem(ERA_DONA, 'sim') : s.removeItem(ERA_DONA)));
    this.mudou(dona);
  }
}
