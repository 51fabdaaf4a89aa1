// The C API of nucleo.h in JavaScript, appended to the module: a translator
// takes and gives bytes (Uint8Array, Windows-1252) and copies them in and out
// of the module's memory, so that the caller never sees a pointer.
//
//   const nucleo = await LumivaraNucleo();
//   const tradutor = new nucleo.Tradutor();
//   const r = tradutor.traduzir({programa, ajuda, data: '05/03/2001', hora: '09:15:42'});
//   // r.listagem (Uint8Array), or r.linha and r.mensagem; r.mapa either way
//   tradutor.liberar();

Module['EXECUTAR'] = 0;
Module['ARQUIVO_EXECUTAVEL'] = 1;

// Bytes of a Uint8Array, or of a string of characters up to U+00FF.
function lumivaraBytes(texto) {
  if (typeof texto !== 'string') return texto;
  const bytes = new Uint8Array(texto.length);
  for (let i = 0; i < texto.length; ++i) {
    const c = texto.charCodeAt(i);
    bytes[i] = c < 256 ? c : 63;  // '?'
  }
  return bytes;
}

// A copy of bytes in the module's memory, NUL-terminated; free it with _free.
function lumivaraCopiar(bytes) {
  const p = _malloc(bytes.length + 1);
  HEAPU8.set(bytes, p);
  HEAPU8[p + bytes.length] = 0;
  return p;
}

// Copies made for one call, all freed together by liberar().
function lumivaraCopias() {
  const copias = [];
  const copiar = (bytes) => {
    const p = lumivaraCopiar(bytes);
    copias.push(p);
    return p;
  };
  copiar.liberar = () => copias.forEach(_free);
  return copiar;
}

function LumivaraTradutor() {
  this.ponteiro = _lumivara_novotradutor();
  if (!this.ponteiro) throw new Error('sem memória para o tradutor');
}

// Translates; comando is EXECUTAR or ARQUIVO_EXECUTAVEL (the default, as
// lumivara-compilar), ajuda and pasta (a folder of the module's FS, a
// string) may be null. Gives {listagem} when the batch file is made,
// {linha, mensagem} on a failure, and with either {mapa}: the listing lines
// of each program line, as lumivara_mapa gives them (a Uint32Array).
LumivaraTradutor.prototype['traduzir'] = function(pedido) {
  const programa = lumivaraBytes(pedido['programa']);
  const ajuda = pedido['ajuda'] == null ? null : lumivaraBytes(pedido['ajuda']);
  const comando = pedido['comando'] == null ? 1 : pedido['comando'];
  const copiar = lumivaraCopias();
  try {
    const falhou = _lumivara_traduzir(
        this.ponteiro, copiar(programa), programa.length, ajuda ? copiar(ajuda) : 0,
        ajuda ? ajuda.length : 0, copiar(lumivaraBytes(pedido['data'])),
        copiar(lumivaraBytes(pedido['hora'])), comando,
        pedido['pasta'] == null ? 0 : copiar(new TextEncoder().encode(pedido['pasta'])));
    const m = _lumivara_mapa(this.ponteiro) >>> 2;
    const mapa = HEAPU32.slice(m, m + _lumivara_tamanhodomapa(this.ponteiro));
    if (!falhou) {
      const p = _lumivara_listagem(this.ponteiro);
      return {
        'listagem': HEAPU8.slice(p, p + _lumivara_tamanhodalistagem(this.ponteiro)),
        'mapa': mapa,
      };
    }
    return {
      'mapa': mapa,
      'linha': _lumivara_linhadafalha(this.ponteiro),
      'mensagem': lumivaraTexto(_lumivara_mensagemdafalha(this.ponteiro)),
    };
  } finally {
    copiar.liberar();
  }
};

// A NUL-terminated Windows-1252 text of the module's memory.
function lumivaraTexto(p) {
  let fim = p;
  while (HEAPU8[fim] !== 0) ++fim;
  return new TextDecoder('windows-1252').decode(HEAPU8.subarray(p, fim));
}

// The diagnostics of {programa, ajuda, pasta} (ajuda and pasta may be null):
// a list of {naajuda, linha, coluna, tamanho, gravidade ('erro' or
// 'aviso'), codigo, mensagem}.
LumivaraTradutor.prototype['diagnosticar'] = function(pedido) {
  const programa = lumivaraBytes(pedido['programa']);
  const ajuda = pedido['ajuda'] == null ? null : lumivaraBytes(pedido['ajuda']);
  const copiar = lumivaraCopias();
  try {
    const n = _lumivara_diagnosticar(
        this.ponteiro, copiar(programa), programa.length, ajuda ? copiar(ajuda) : 0,
        ajuda ? ajuda.length : 0,
        pedido['pasta'] == null ? 0 : copiar(new TextEncoder().encode(pedido['pasta'])));
    const lista = [];
    for (let i = 0; i < n; ++i) {
      const d = _lumivara_diagnostico(this.ponteiro, i) >>> 2;
      lista.push({
        'naajuda': HEAPU32[d] !== 0,
        'linha': HEAPU32[d + 1],
        'coluna': HEAPU32[d + 2],
        'tamanho': HEAPU32[d + 3],
        'gravidade': HEAPU32[d + 4] === 0 ? 'erro' : 'aviso',
        'codigo': lumivaraTexto(HEAPU32[d + 5]),
        'mensagem': lumivaraTexto(HEAPU32[d + 6]),
      });
    }
    return lista;
  } finally {
    copiar.liberar();
  }
};

Module['COMANDO'] = 0;
Module['CHAVE'] = 1;
Module['PARAMETRO'] = 2;
Module['COMENTARIO'] = 3;
Module['DESCONHECIDA'] = 4;

// The coloured spans of a program's bytes: a Uint32Array of line, column,
// length and colour (COMANDO...) for each.
LumivaraTradutor.prototype['colorir'] = function(programa) {
  const bytes = lumivaraBytes(programa);
  const p = lumivaraCopiar(bytes);
  try {
    const n = _lumivara_colorir(this.ponteiro, p, bytes.length);
    const c = _lumivara_cores(this.ponteiro) >>> 2;
    return HEAPU32.slice(c, c + 4 * n);
  } finally {
    _free(p);
  }
};

LumivaraTradutor.prototype['liberar'] = function() {
  _lumivara_liberartradutor(this.ponteiro);
  this.ponteiro = 0;
};

Module['Tradutor'] = LumivaraTradutor;
