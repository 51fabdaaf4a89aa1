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

export class Posse {
  // mudou(dona) when this tab gets or loses the record.
  constructor(mudou) {
    this.dona = null;
    this.mudou = mudou;
  }

  // Takes the record when no other tab has it, or from the one that has it
  // when tomar; resolves once it is known whether this tab has it. A tab
  // reloaded may find its own lock not yet let go of: it asks a few times.
  async pedir(tomar = false) {
    for (let vez = 0; vez < 5 && !(await this.pedirumavez(tomar)); ++vez) {
      await new Promise((r) => setTimeout(r, 200));
      // Taken meanwhile (Tomar o trabalho): asking again would find the
      // lock held, by this very tab, and say it lost it.
      if (this.dona) return;
    }
  }

  pedirumavez(tomar) {
    if (!navigator.locks) {
      this.trocar(true);
      return Promise.resolve(true);
    }
    return new Promise((sabido) => {
      navigator.locks.request(TRAVA, tomar ? {steal: true} : {ifAvailable: true}, (trava) => {
        if (trava === null && this.dona) {
          sabido(true);  // the lock is this tab's, through another request
          return null;
        }
        this.trocar(trava !== null);
        sabido(trava !== null);
        // Held until the tab closes or another takes it.
        return trava && new Promise(() => {});
      }).catch(() => this.trocar(false));
    });
  }

  trocar(dona) {
    if (dona === this.dona) return;
    this.dona = dona;
    this.mudou(dona);
  }
}
