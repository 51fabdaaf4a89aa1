// The C API of nucleo.h in JavaScript, appended to the module: a translator
// takes and gives bytes (Uint8Array, Windows-1252) and copies them in and out
// of the module's memory, so that the caller never sees a pointer.
//
//   const nucleo = await LumivaraNucleo();
//   const tradutor = new nucleo.Tradutor();
//   const r = tradutor.traduzir({programa, ajuda, data: '05/03/2001', hora: '09:15:42'});
//   // r.listagem (Uint8Array), or r.linha and r.mensagem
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

function LumivaraTradutor() {
  this.ponteiro = _lumivara_novotradutor();
  if (!this.ponteiro) throw new Error('sem memória para o tradutor');
}

// Translates; comando is EXECUTAR or ARQUIVO_EXECUTAVEL (the default, as
// lumivara-compilar), ajuda and pasta (a folder of the module's FS, a
// string) may be null. Gives {listagem} when the batch file is made,
// {linha, mensagem} on a failure.
LumivaraTradutor.prototype['traduzir'] = function(pedido) {
  const programa = lumivaraBytes(pedido['programa']);
  const ajuda = pedido['ajuda'] == null ? null : lumivaraBytes(pedido['ajuda']);
  const comando = pedido['comando'] == null ? 1 : pedido['comando'];
  const copias = [];
  const copiar = (bytes) => {
    const p = lumivaraCopiar(bytes);
    copias.push(p);
    return p;
  };
  try {
    const falhou = _lumivara_traduzir(
        this.ponteiro, copiar(programa), programa.length, ajuda ? copiar(ajuda) : 0,
        ajuda ? ajuda.length : 0, copiar(lumivaraBytes(pedido['data'])),
        copiar(lumivaraBytes(pedido['hora'])), comando,
        pedido['pasta'] == null ? 0 : copiar(new TextEncoder().encode(pedido['pasta'])));
    if (!falhou) {
      const p = _lumivara_listagem(this.ponteiro);
      return {'listagem': HEAPU8.slice(p, p + _lumivara_tamanhodalistagem(this.ponteiro))};
    }
    const p = _lumivara_mensagemdafalha(this.ponteiro);
    let fim = p;
    while (HEAPU8[fim] !== 0) ++fim;
    return {
      'linha': _lumivara_linhadafalha(this.ponteiro),
      'mensagem': new TextDecoder('windows-1252').decode(HEAPU8.subarray(p, fim)),
    };
  } finally {
    copias.forEach(_free);
  }
};

LumivaraTradutor.prototype['liberar'] = function() {
  _lumivara_liberartradutor(this.ponteiro);
  this.ponteiro = 0;
};

Module['Tradutor'] = LumivaraTradutor;
