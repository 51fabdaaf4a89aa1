// The WebAssembly core against the native lumivara-compilar, with the clock
// fixed on both: every program of exemplos/, with its help text and without,
// a program holding every byte, and a failing one give the same bytes and
// the same failure. TEXTO's files come from a copy of exemplos/ in the
// module's file system, as the command line reads them from the disk.
//
//   node --no-experimental-fetch nucleo_test.js lumivara-nucleo.js lumivara-compilar exemplos/
'use strict';

const assert = require('node:assert');
const {spawnSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {test, before} = require('node:test');

const [nucleojs, compilar, exemplos] = process.argv.slice(2).map((p) => path.resolve(p));

// 05/03/2001 09:15:42 in UTC, the instant of the examples in the help.
const EPOCA = 983783742;

// The header's texts for an instant, as the desktop writes them: dd/mm/yyyy
// and hh:mm:ss.
function datahora(segundos) {
  const d = new Date(segundos * 1000);
  const dois = (n) => String(n).padStart(2, '0');
  return {
    data: `${dois(d.getUTCDate())}/${dois(d.getUTCMonth() + 1)}/${d.getUTCFullYear()}`,
    hora: `${dois(d.getUTCHours())}:${dois(d.getUTCMinutes())}:${dois(d.getUTCSeconds())}`,
  };
}

// lumivara-compilar's output and errors for args, run from pasta.
function nativo(args, pasta) {
  const r = spawnSync(compilar, args, {
    cwd: pasta,
    env: {PATH: process.env.PATH, SOURCE_DATE_EPOCH: String(EPOCA), TZ: 'UTC', LC_ALL: 'C'},
  });
  assert.ifError(r.error);
  return {status: r.status, saida: r.stdout, erros: r.stderr.toString('latin1')};
}

let nucleo;
const PASTA = '/exemplos';
const programas = fs.readdirSync(exemplos).filter((n) => n.endsWith('.lum')).sort();

before(async () => {
  const LumivaraNucleo = require(nucleojs);
  nucleo = await LumivaraNucleo();
  nucleo.FS.mkdir(PASTA);
  for (const nome of fs.readdirSync(exemplos)) {
    nucleo.FS.writeFile(`${PASTA}/${nome}`, fs.readFileSync(path.join(exemplos, nome)));
  }
});

function traduzir(pedido, tradutor = new nucleo.Tradutor()) {
  try {
    return tradutor.traduzir({...datahora(EPOCA), pasta: PASTA, ...pedido});
  } finally {
    tradutor.liberar();
  }
}

function iguais(wasm, esperado, rotulo) {
  assert.ok(wasm.listagem, `${rotulo}: falhou (${wasm.linha}: ${wasm.mensagem})`);
  assert.ok(Buffer.from(wasm.listagem).equals(esperado),
            `${rotulo}: difere\n--- wasm\n${Buffer.from(wasm.listagem).toString('latin1')}` +
                `--- lumivara-compilar\n${esperado.toString('latin1')}`);
}

test('os exemplos dão os mesmos bytes que o lumivara-compilar', () => {
  assert.ok(programas.length > 0, `nenhum programa em ${exemplos}`);
  for (const programa of programas) {
    const ajuda = programa.replace(/\.lum$/, '.aju');
    const bytes = fs.readFileSync(path.join(exemplos, programa));
    const semajuda = nativo([programa], exemplos);
    assert.strictEqual(semajuda.status, 0, semajuda.erros);
    iguais(traduzir({programa: bytes}), semajuda.saida, programa);
    if (fs.existsSync(path.join(exemplos, ajuda))) {
      const comajuda = nativo(['-a', ajuda, programa], exemplos);
      assert.strictEqual(comajuda.status, 0, comajuda.erros);
      iguais(traduzir({programa: bytes, ajuda: fs.readFileSync(path.join(exemplos, ajuda))}),
             comajuda.saida, `${programa} com ${ajuda}`);
    }
  }
});

// F5's header has one blank after REM where the command line's has two.
test('Executar muda só a linha da data', () => {
  const programa = programas[0];
  const esperado = nativo([programa], exemplos).saida.toString('latin1')
                       .replace('\r\nREM  --EM ', '\r\nREM --EM ');
  iguais(traduzir({programa: fs.readFileSync(path.join(exemplos, programa)),
                   comando: nucleo.EXECUTAR}),
         Buffer.from(esperado, 'latin1'), `${programa} por Executar`);
});

// In code page 850, as lumivara-compilar --pagina-dos 850 writes it, for
// Executar too; a translator goes back to Windows-1252 when asked.
test('a página 850 do DOS dá os bytes do lumivara-compilar --pagina-dos 850', () => {
  const tradutor = new nucleo.Tradutor();
  for (const programa of programas) {
    const bytes = fs.readFileSync(path.join(exemplos, programa));
    const esperado = nativo(['--pagina-dos', '850', programa], exemplos);
    assert.strictEqual(esperado.status, 0, esperado.erros);
    iguais(tradutor.traduzir({...datahora(EPOCA), pasta: PASTA, programa: bytes, pagina: nucleo.DOS850}),
           esperado.saida, `${programa} em 850`);
    iguais(tradutor.traduzir({...datahora(EPOCA), pasta: PASTA, programa: bytes}),
           nativo([programa], exemplos).saida, `${programa} de novo em Windows-1252`);
  }
  // A character 850 lacks fails the build at its line, and is a diagnostic there.
  const euro = Buffer.from('MOSTRAR Oi\r\nMOSTRAR 5 \x80\r\n', 'latin1');
  const falha = tradutor.traduzir({...datahora(EPOCA), programa: euro, pagina: nucleo.DOS850});
  assert.strictEqual(falha.linha, 2, falha.mensagem);
  assert.ok(tradutor.diagnosticar({programa: euro, pagina: nucleo.DOS850}).some((d) => d.linha === 2 && d.gravidade === 'erro'));
  assert.ok(!tradutor.diagnosticar({programa: euro}).some((d) => d.gravidade === 'erro'));
  tradutor.liberar();
});

// Every byte crosses into the module and back as it is; CR, LF and Ctrl-Z
// keep their meaning on both sides.
test('todos os 256 bytes', (t) => {
  const pasta = fs.mkdtempSync(path.join(os.tmpdir(), 'lumivara-web-'));
  t.after(() => fs.rmSync(pasta, {recursive: true, force: true}));
  const todos = Buffer.from(Array.from({length: 256}, (_, i) => i));
  const bytes = Buffer.concat([
    Buffer.from('MOSTRAR '), todos.subarray(0x1B), Buffer.from('\r\n'),
    Buffer.from('MOSTRAR '), todos.subarray(1, 0x1A), Buffer.from('\r\n'),
  ]);
  fs.writeFileSync(path.join(pasta, 'bytes.lum'), bytes);
  fs.writeFileSync(path.join(pasta, 'bytes.aju'), todos);
  const esperado = nativo(['-a', 'bytes.aju', 'bytes.lum'], pasta);
  assert.strictEqual(esperado.status, 0, esperado.erros);
  iguais(traduzir({programa: bytes, ajuda: todos}), esperado.saida, 'bytes.lum');
});

test('uma falha diz a mesma linha e a mesma mensagem', (t) => {
  const pasta = fs.mkdtempSync(path.join(os.tmpdir(), 'lumivara-web-'));
  t.after(() => fs.rmSync(pasta, {recursive: true, force: true}));
  const bytes = Buffer.from('MOSTRAR Oi\r\n\r\nCOPIAR A.TXT\r\nMOSTRAR Fim\r\n');
  fs.writeFileSync(path.join(pasta, 'ana.lum'), bytes);
  const esperado = nativo(['ana.lum'], pasta);
  assert.strictEqual(esperado.status, 1);
  const r = traduzir({programa: bytes});
  assert.strictEqual(r.listagem, undefined);
  // The first line of the command line's report; the explanation follows it.
  assert.strictEqual(`ana.lum:${r.linha}: ${r.mensagem}`, esperado.erros.split('\n')[0]);
  assert.strictEqual(r.linha, 3);
});

// Like the workbench, a translator remembers the last OPÇÕES menu, so an
// OPÇÃO line before any OPÇÕES jumps into it; a fresh one has none, as each
// run of the command line.
test('um tradutor lembra o último menu; um novo não', (t) => {
  const pasta = fs.mkdtempSync(path.join(os.tmpdir(), 'lumivara-web-'));
  t.after(() => fs.rmSync(pasta, {recursive: true, force: true}));
  const opcao = Buffer.from('OP\xC7\xC3O: 1\r\nFIMDAOP\xC7\xC3O 1\r\n', 'latin1');
  fs.writeFileSync(path.join(pasta, 'opcao.lum'), opcao);
  const esperado = nativo(['opcao.lum'], pasta).saida;
  iguais(traduzir({programa: opcao}), esperado, 'opcao.lum num tradutor novo');

  const tradutor = new nucleo.Tradutor();
  const menu = fs.readFileSync(path.join(exemplos, 'menu.lum'));
  iguais(tradutor.traduzir({...datahora(EPOCA), programa: menu}),
         nativo(['menu.lum'], exemplos).saida, 'menu.lum');
  const depois = traduzir({programa: opcao}, tradutor);
  assert.ok(depois.listagem);
  assert.ok(!Buffer.from(depois.listagem).equals(esperado), 'o menu de menu.lum foi esquecido');
});

// The map splits the listing between the header and the end into the lines
// of each program line, blank lines included; LETRÃO makes several.
test('o mapa dá as linhas do arquivo de lote de cada linha do programa', () => {
  const programa = Buffer.from('MOSTRAR Oi\r\n\r\nLETR\xC3O A\r\nCOPIAR A.TXT PARA B.TXT\r\n', 'latin1');
  const r = traduzir({programa});
  const lote = Buffer.from(r.listagem).toString('latin1').split('\r\n').slice(0, -1);
  const daslinhas = Array.from(r.mapa).slice(1).map((fim, k) => lote.slice(r.mapa[k], fim));
  assert.strictEqual(r.mapa[0], 4);
  assert.deepStrictEqual(daslinhas[0], [' ECHO Oi']);
  assert.deepStrictEqual(daslinhas[1], []);
  assert.ok(daslinhas[2].length > 1 && daslinhas[2][0].startsWith('ECHO '), daslinhas[2]);
  assert.deepStrictEqual(daslinhas[3], [' COPY A.TXT  B.TXT']);
  assert.strictEqual(lote[r.mapa[4]], ':fimlumivara');

  assert.strictEqual(traduzir({programa, ajuda: Buffer.from('Uso: OI\r\n')}).mapa[0], 5);
  const falha = traduzir({programa: Buffer.from('MOSTRAR Oi\r\nCOPIAR A.TXT\r\n')});
  assert.deepStrictEqual(Array.from(falha.mapa), [4, 5]);
});

// The map's two queries, both ways, counted from 1 as the page's lines:
// program line 2 is blank and makes nothing; the header (lines 1 to 4) and
// the end come from no program line.
test('as linhas do lote de uma linha do programa e a linha do programa de uma do lote', () => {
  const tradutor = new nucleo.Tradutor();
  const r = tradutor.traduzir({
    ...datahora(EPOCA), programa: Buffer.from('MOSTRAR Oi\r\n\r\nLETR\xC3O A\r\n', 'latin1'),
  });
  const letrao = [r.mapa[2] + 1, r.mapa[3]];
  assert.ok(letrao[1] > letrao[0]);
  const casos = [[1, [5, 5]], [2, null], [3, letrao], [4, null], [0, null]];
  for (const [k, esperado] of casos) assert.deepStrictEqual(tradutor.linhasdolote(k), esperado, `linha ${k}`);
  const lote = Buffer.from(r.listagem).toString('latin1').split('\r\n').length - 1;
  const origens = Array.from({length: lote + 2}, (_, j) => tradutor.linhadoprograma(j));
  const esperadas = origens.map((_, j) => (j === 5 ? 1 : j >= letrao[0] && j <= letrao[1] ? 3 : 0));
  assert.deepStrictEqual(origens, esperadas);
  tradutor.liberar();
});

// The desktop's error box: a full stop after a last character above '.',
// accented ones included, and the line under the message.
test('o texto da caixa de erro', () => {
  const tradutor = new nucleo.Tradutor();
  const casos = [
    ['List index out of bounds (2)', 3, 'List index out of bounds (2)\nLinha 3'],
    ['File not found', 0, 'File not found.'],
    ['Não foi possível gravar: sem ação', 0, 'Não foi possível gravar: sem ação.'],
    ['O arquivo → não abriu', 12, 'O arquivo → não abriu.\nLinha 12'],
    ['Termina em ponto.', 0, 'Termina em ponto.'],
    ['Termina em hífen-', 0, 'Termina em hífen-'],
    ['', 0, ''],
  ];
  for (const [mensagem, linha, esperado] of casos) {
    assert.strictEqual(tradutor.textodoerro(mensagem, linha), esperado, mensagem);
  }
  tradutor.liberar();
});

// The diagnostics are those lumivara-compilar writes on its standard error
// (PROG:LINE:COL: aviso: message [code], in the order it writes them), for
// the program and for its help text.
test('os diagnósticos são os do lumivara-compilar', (t) => {
  const pasta = fs.mkdtempSync(path.join(os.tmpdir(), 'lumivara-web-'));
  t.after(() => fs.rmSync(pasta, {recursive: true, force: true}));
  const programa = Buffer.from('MOSTAR Oi\r\nmostrar x\r\nFAZERCAFE\r\nMOSTRAR\tOi\r\n' +
                               'V\xC1PARA NENHUM\r\nCOPIAR A.TXT\r\n', 'latin1');
  const ajuda = Buffer.from('Uso: 100% certo\r\n', 'latin1');
  fs.writeFileSync(path.join(pasta, 'd.lum'), programa);
  fs.writeFileSync(path.join(pasta, 'd.aju'), ajuda);
  const r = spawnSync(compilar, ['-a', 'd.aju', 'd.lum'], {cwd: pasta, env: {PATH: process.env.PATH, LC_ALL: 'C.UTF-8'}});
  const esperados = r.stderr.toString('utf8').split('\n')
      .map((l) => /^(d\.lum|d\.aju):(\d+):(\d+): (aviso|erro): (.*) \[([a-z0-9-]+)\]$/.exec(l))
      .filter(Boolean)
      .map(([, arquivo, linha, coluna, gravidade, mensagem, codigo]) =>
        `${arquivo === 'd.aju'}:${linha}:${coluna}:${gravidade}:${codigo}:${mensagem}`);
  assert.ok(esperados.length >= 5, r.stderr.toString('utf8'));
  const tradutor = new nucleo.Tradutor();
  const obtidos = tradutor.diagnosticar({programa, ajuda, pasta: PASTA})
      .map((d) => `${d.naajuda}:${d.linha}:${d.coluna}:${d.gravidade}:${d.codigo}:${d.mensagem}`);
  tradutor.liberar();
  assert.deepStrictEqual([...obtidos].sort(), [...esperados].sort());
  assert.ok(obtidos.some((d) => d.startsWith('false:1:1:aviso:parece-comando:')), obtidos.join('\n'));
});

// Colours from the rule tables: the command, keywords and parameters, the
// comment to the end of its line, an unknown first word; plain words none.
test('as cores das palavras', () => {
  const tradutor = new nucleo.Tradutor();
  const c = tradutor.colorir(Buffer.from(
      'MOSTRAR Oi | nada\r\n$SE (VAR->A) $= "" $ENT\xC3O V\xC1PARA FIM\r\nFAZERCAFE agora\r\n', 'latin1'));
  tradutor.liberar();
  const spans = [];
  for (let i = 0; i < c.length; i += 4) spans.push(`${c[i]}:${c[i + 1]}:${c[i + 2]}:${nucleo.CORES[c[i + 3]]}`);
  assert.deepStrictEqual(spans, [
    '1:1:7:comando', '1:12:6:comentario',
    '2:1:3:chave', '2:5:8:parametro', '2:14:2:chave', '2:20:6:chave', '2:27:6:chave',
    '3:1:9:desconhecida',
  ]);
});

// The step build through the module: the plain batch file's lines are all in
// it, in order, and the stop's lines are the rest, filled with the line of
// each stop; the menu's CHOICE comes out with its keys; a failed translation
// makes no step build.
test('o passo a passo dá o lote com as paradas e as perguntas', () => {
  const tradutor = new nucleo.Tradutor();
  const forma = [`PAUSE >NUL PASSO {linha} ${nucleo.APAGAR_ECO}`, 'REM {linha} {parada}'];
  const linhas = (bytes) => Buffer.from(bytes).toString('latin1').split('\r\n').slice(0, -1);
  for (const programa of programas) {
    const plano = tradutor.traduzir({...datahora(EPOCA), pasta: PASTA, comando: nucleo.EXECUTAR,
                                     programa: fs.readFileSync(path.join(exemplos, programa))});
    const passo = tradutor.passoapasso(forma);
    const lote = linhas(passo.listagem);
    const dasparadas = new Set();
    assert.ok(passo.paradas.length > 0, programa);
    for (let i = 0; i < passo.paradas.length; i += 3) {
      const [k, primeira, reentrada] = passo.paradas.slice(i, i + 3);
      assert.deepStrictEqual(lote.slice(primeira, primeira + 2),
                             [`PAUSE >NUL PASSO ${k} \x1b[80D\x1b[K\x1b[2A`, `REM ${k} ${i / 3}`], programa);
      assert.strictEqual(reentrada, 0, `${programa}: ${k}`);
      // The stop lies in its program line's lines of the step map.
      assert.ok(passo.mapa[k - 1] <= primeira && primeira + 2 <= passo.mapa[k], `${programa}: ${k}`);
      dasparadas.add(primeira).add(primeira + 1);
    }
    assert.deepStrictEqual(lote.filter((_, i) => !dasparadas.has(i)), linhas(plano.listagem), programa);
    assert.strictEqual(passo.mapa.length, plano.mapa.length, programa);
    if (programa === 'menu.lum') assert.deepStrictEqual(passo.perguntas, [{linha: 8, teclas: '123'}]);
  }
  tradutor.traduzir({...datahora(EPOCA), programa: Buffer.from('COPIAR A.TXT\r\n')});
  assert.strictEqual(tradutor.passoapasso(forma), null);
  tradutor.liberar();
});
