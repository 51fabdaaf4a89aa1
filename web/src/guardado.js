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
