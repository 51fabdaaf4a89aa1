// The C API of conferencia.h in JavaScript, appended to the module after
// nucleo.js (whose helpers it uses): bytes in and out as Uint8Array, folders
// of the module's file system as strings.
//
//   const c = new nucleo.Conferencia();
//   const r = c.lercasos(bytes, '/casos');      // {casos: n} or {linha, coluna, mensagem}
//   c.entregar({pasta, nome, programa, ajuda, pagina});
//   for each case i: const prazo = c.prepararcaso(i, pasta);  (run, then)
//                    c.avaliarcaso(i, log, noprazo, pasta);
//   const html = c.relatorio();
//   c.liberar();

function LumivaraConferencia() {
  this.ponteiro = _lumivara_novaconferencia();
  if (!this.ponteiro) throw new Error('sem memória para a conferência');
}

const lumivaraUtf8 = (texto) => new TextEncoder().encode(texto);

LumivaraConferencia.prototype['lercasos'] = function(bytes, pasta) {
  const copiar = lumivaraCopias();
  try {
    const n = _lumivara_lercasos(this.ponteiro, copiar(bytes), bytes.length, copiar(lumivaraUtf8(pasta)));
    if (n > 0) return {'casos': n};
    const p = _malloc(8);
    try {
      const mensagem = lumivaraTexto(_lumivara_falhadoscasos(this.ponteiro, p, p + 4));
      return {'linha': HEAPU32[p >>> 2], 'coluna': HEAPU32[(p >>> 2) + 1], 'mensagem': mensagem};
    } finally {
      _free(p);
    }
  } finally {
    copiar.liberar();
  }
};

// {pasta, nome, programa, ajuda (null: none), pagina}: true when it runs.
LumivaraConferencia.prototype['entregar'] = function(pedido) {
  const programa = lumivaraBytes(pedido['programa']);
  const ajuda = pedido['ajuda'] == null ? null : lumivaraBytes(pedido['ajuda']);
  const copiar = lumivaraCopias();
  try {
    return _lumivara_entregar(this.ponteiro, copiar(lumivaraUtf8(pedido['pasta'])),
        copiar(lumivaraUtf8(pedido['nome'])), copiar(programa), programa.length,
        ajuda ? copiar(ajuda) : 0, ajuda ? ajuda.length : 0, pedido['pagina'] || 0) === 1;
  } finally {
    copiar.liberar();
  }
};

// The case's time limit in seconds, or a negative number.
LumivaraConferencia.prototype['prepararcaso'] = function(i, pasta) {
  const copiar = lumivaraCopias();
  try {
    return _lumivara_prepararcaso(this.ponteiro, i, copiar(lumivaraUtf8(pasta)));
  } finally {
    copiar.liberar();
  }
};

// 'rodando', 'esperou' (a key the case does not give), 'terminou' or
// 'invalido', of the capture's log so far.
const lumivaraEstados = ['rodando', 'esperou', 'terminou', 'invalido'];
Module['estadodolog'] = function(log) {
  const copiar = lumivaraCopias();
  try {
    return lumivaraEstados[_lumivara_estadodolog(copiar(log), log.length)];
  } finally {
    copiar.liberar();
  }
};

// Whether case i passed.
LumivaraConferencia.prototype['avaliarcaso'] = function(i, log, noprazo, pasta) {
  const copiar = lumivaraCopias();
  try {
    return _lumivara_avaliarcaso(this.ponteiro, i, copiar(log), log.length, noprazo ? 1 : 0,
                                 copiar(lumivaraUtf8(pasta))) === 1;
  } finally {
    copiar.liberar();
  }
};

// The report's HTML page (a string).
LumivaraConferencia.prototype['relatorio'] = function() {
  const p = _lumivara_relatoriodaconferencia(this.ponteiro);
  let fim = p;
  while (HEAPU8[fim] !== 0) ++fim;
  return new TextDecoder().decode(HEAPU8.subarray(p, fim));
};

LumivaraConferencia.prototype['liberar'] = function() {
  _lumivara_liberarconferencia(this.ponteiro);
  this.ponteiro = 0;
};

Module['Conferencia'] = LumivaraConferencia;
