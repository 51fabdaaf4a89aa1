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
Module['WINDOWS1252'] = 0;
Module['DOS850'] = 1;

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
// lumivara-compilar), pagina WINDOWS1252 (the default) or DOS850, ajuda and
// pasta (a folder of the module's FS, a string) may be null. Gives {listagem} when the batch file is made,
// {linha, mensagem} on a failure, and with either {mapa}: the listing lines
// of each program line, as lumivara_mapa gives them (a Uint32Array).
LumivaraTradutor.prototype['traduzir'] = function(pedido) {
  const programa = lumivaraBytes(pedido['programa']);
  const ajuda = pedido['ajuda'] == null ? null : lumivaraBytes(pedido['ajuda']);
  const comando = pedido['comando'] == null ? 1 : pedido['comando'];
  _lumivara_definirpagina(this.ponteiro, pedido['pagina'] || 0);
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

// A NUL-terminated Windows-1252 text of the module's memory. One decoder
// for all: a pass of the diagnostics reads two texts for each of thousands.
let lumivaraDecodificador = null;
function lumivaraTexto(p) {
  let fim = p;
  while (HEAPU8[fim] !== 0) ++fim;
  lumivaraDecodificador ??= new TextDecoder('windows-1252');
  return lumivaraDecodificador.decode(HEAPU8.subarray(p, fim));
}

// The diagnostics of {programa, ajuda, pasta, pagina} (ajuda and pasta may
// be null, pagina as for traduzir):
// a list of {naajuda, linha, coluna, tamanho, gravidade ('erro' or
// 'aviso'), codigo, mensagem}.
LumivaraTradutor.prototype['diagnosticar'] = function(pedido) {
  const programa = lumivaraBytes(pedido['programa']);
  const ajuda = pedido['ajuda'] == null ? null : lumivaraBytes(pedido['ajuda']);
  _lumivara_definirpagina(this.ponteiro, pedido['pagina'] || 0);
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

// The names of the kinds of colour, by their numbers in colorir's spans.
let lumivaraCores = null;
Object.defineProperty(Module, 'CORES', {
  get() {
    if (!lumivaraCores) {
      lumivaraCores = [];
      for (let i = 0, p; (p = _lumivara_nomedacor(i)) !== 0; ++i) lumivaraCores.push(lumivaraTexto(p));
    }
    return lumivaraCores;
  },
});

// The coloured spans of a program's bytes: a Uint32Array of line, column,
// length and kind of colour (an index of CORES) for each.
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

// The listing lines of program line k (from 1) in the last translation, as
// [first, last] counted from 1, or null when it made none.
LumivaraTradutor.prototype['linhasdolote'] = function(k) {
  const p = _malloc(8);
  try {
    if (!_lumivara_linhasdolote(this.ponteiro, k, p, p + 4)) return null;
    return [HEAPU32[p >>> 2] + 1, HEAPU32[(p >>> 2) + 1]];
  } finally {
    _free(p);
  }
};

// The program line (from 1) that made listing line j (from 1) in the last
// translation, or 0 for the header, the help section and the end.
LumivaraTradutor.prototype['linhadoprograma'] = function(j) {
  return j < 1 ? 0 : _lumivara_linhadoprograma(this.ponteiro, j - 1);
};

// The step build of the last translation, made with the stop's lines forma
// (an array of strings of characters up to U+00FF, "{linha}" in them for the
// program line's number, "{parada}" for the stop's place among the stops):
// {listagem, mapa, paradas, perguntas}, where mapa is as traduzir's, paradas
// a Uint32Array of the program line, the first step listing line (from 0)
// and 1 for a return into the line just stopped at of each stop, perguntas
// [{linha, teclas}]; null when the last translation failed.
LumivaraTradutor.prototype['passoapasso'] = function(forma) {
  const bytes = lumivaraBytes(forma.map((l) => `${l}\r\n`).join(''));
  const p = lumivaraCopiar(bytes);
  try {
    if (_lumivara_passoapasso(this.ponteiro, p, bytes.length)) return null;
  } finally {
    _free(p);
  }
  const l = _lumivara_listagemdopasso(this.ponteiro);
  const m = _lumivara_mapadopasso(this.ponteiro) >>> 2;
  const q = _malloc(4);
  try {
    const n = _lumivara_paradas(this.ponteiro, q);
    const paradas = HEAPU32.slice(HEAPU32[q >>> 2] >>> 2, (HEAPU32[q >>> 2] >>> 2) + 3 * n);
    const perguntas = [];
    for (let i = 0, total = _lumivara_perguntas(this.ponteiro); i < total; ++i) {
      const teclas = lumivaraTexto(_lumivara_pergunta(this.ponteiro, i, q));
      perguntas.push({'linha': HEAPU32[q >>> 2], 'teclas': teclas});
    }
    return {
      'listagem': HEAPU8.slice(l, l + _lumivara_tamanhodalistagemdopasso(this.ponteiro)),
      'mapa': HEAPU32.slice(m, m + _lumivara_tamanhodomapadopasso(this.ponteiro)),
      'paradas': paradas,
      'perguntas': perguntas,
    };
  } finally {
    _free(q);
  }
};

// What ends a stop's line so that DOS shows nothing of it under ECHO ON.
Object.defineProperty(Module, 'APAGAR_ECO', {get: () => lumivaraTexto(_lumivara_apagareco())});

// The error box's text for a message (a string) and its program line (0:
// none).
LumivaraTradutor.prototype['textodoerro'] = function(mensagem, linha) {
  const p = lumivaraCopiar(new TextEncoder().encode(mensagem));
  try {
    return lumivaraTextoUtf8(_lumivara_textodoerro(this.ponteiro, p, linha || 0));
  } finally {
    _free(p);
  }
};

// A NUL-terminated UTF-8 text of the module's memory.
function lumivaraTextoUtf8(p) {
  let fim = p;
  while (HEAPU8[fim] !== 0) ++fim;
  return new TextDecoder().decode(HEAPU8.subarray(p, fim));
}

// The refusal of a paste of linhas lines that left out the lines of
// recusados, a list of {linha (of the pasted text, from 1), caractere (a
// string of one code point)}: the desktop's words, without a full stop.
LumivaraTradutor.prototype['mensagemdacolagem'] = function(recusados, linhas) {
  const p = _malloc(8 * recusados.length + 8);
  try {
    recusados.forEach((r, i) => {
      HEAPU32[(p >>> 2) + 2 * i] = r['linha'];
      HEAPU32[(p >>> 2) + 2 * i + 1] = r['caractere'].codePointAt(0);
    });
    return lumivaraTextoUtf8(_lumivara_mensagemdacolagem(this.ponteiro, p, recusados.length, linhas));
  } finally {
    _free(p);
  }
};

// The refusal of a typed character (a string of one code point) that was to
// go onde ("no programa").
LumivaraTradutor.prototype['mensagemdadigitacao'] = function(caractere, onde) {
  const p = lumivaraCopiar(new TextEncoder().encode(onde));
  try {
    return lumivaraTextoUtf8(_lumivara_mensagemdadigitacao(this.ponteiro, caractere.codePointAt(0), p));
  } finally {
    _free(p);
  }
};

// The help document of a file's bytes (a Uint8Array): {texto, its
// Windows-1252 text as a string, each line ended by CR (an LF after it
// belonging to the end); secoes, its
// headings in line order as [{numero, titulo, linha}]}.
LumivaraTradutor.prototype['lerajuda'] = function(bytes) {
  const p = lumivaraCopiar(bytes);
  try {
    const n = _lumivara_lerajuda(this.ponteiro, p, bytes.length);
    const q = _lumivara_ajuda(this.ponteiro);
    const texto = new TextDecoder('windows-1252').decode(
        HEAPU8.subarray(q, q + _lumivara_tamanhodaajuda(this.ponteiro)));
    const secoes = [];
    for (let i = 0; i < n; ++i) {
      const s = _lumivara_secao(this.ponteiro, i) >>> 2;
      secoes.push({
        'numero': lumivaraTexto(HEAPU32[s]),
        'titulo': lumivaraTexto(HEAPU32[s + 1]),
        'linha': HEAPU32[s + 2],
      });
    }
    return {'texto': texto, 'secoes': secoes};
  } finally {
    _free(p);
  }
};

// The references to the help's headings in a text (bytes, or a string of
// characters up to U+00FF, one byte each): [{inicio, tamanho, numero}], in
// bytes, which are the string's characters.
LumivaraTradutor.prototype['referencias'] = function(texto) {
  const bytes = lumivaraBytes(texto);
  const p = lumivaraCopiar(bytes);
  try {
    const n = _lumivara_referencias(this.ponteiro, p, bytes.length);
    const lista = [];
    for (let i = 0; i < n; ++i) {
      const r = _lumivara_referencia(this.ponteiro, i) >>> 2;
      lista.push({'inicio': HEAPU32[r], 'tamanho': HEAPU32[r + 1], 'numero': lumivaraTexto(HEAPU32[r + 2])});
    }
    return lista;
  } finally {
    _free(p);
  }
};

// What a batch line DOS reads (a string) waits for from the keyboard:
// {espera: 'nenhuma', 'tecla' (PAUSE, any key) or 'escolha' (CHOICE),
// teclas: CHOICE's keys, a string}.
LumivaraTradutor.prototype['espera'] = function(linha) {
  const p = lumivaraCopiar(lumivaraBytes(linha));
  try {
    const espera = _lumivara_espera(this.ponteiro, p);
    return {
      'espera': ['nenhuma', 'tecla', 'escolha'][espera],
      'teclas': lumivaraTexto(_lumivara_teclasdaespera(this.ponteiro)),
    };
  } finally {
    _free(p);
  }
};

LumivaraTradutor.prototype['liberar'] = function() {
  _lumivara_liberartradutor(this.ponteiro);
  this.ponteiro = 0;
};

Module['Tradutor'] = LumivaraTradutor;
